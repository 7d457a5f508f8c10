// The session's text on its way between the program in the pseudo-terminal and the user's
// terminal: cp932 output shown in the terminal's encoding (UTF-8, EUC-JP, ...), the typing
// sent as cp932. A character cut at the end of a read waits for the rest of it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace vorn::cli {

enum class RemoteEncoding { Cp932, Utf8, None };

// The encoding of the user's locale (LC_CTYPE, as set from the environment): "UTF-8",
// "EUC-JP", "ANSI_X3.4-1968" for the C locale.
std::string LocaleCodeset();

class StreamConverter {
 public:
  enum class Kind { Same, Cp932ToUtf8, Utf8ToCp932, System };
  explicit StreamConverter(Kind kind) : kind_(kind) {}
  // The system's converter between two encodings it names; Same when it has none.
  StreamConverter(const std::string& to, const std::string& from);

  // The converted bytes of `bytes`, less an unfinished character at its end, which goes
  // with the next call. A byte the system's converter cannot take becomes "?".
  std::string Convert(std::string_view bytes);

 private:
  std::string SystemConvert();

  Kind kind_;
  std::shared_ptr<void> system_;  // the iconv descriptor of Kind::System
  std::string carry_;
};

// The converters of a session: toward the user's screen and toward the program.
struct SessionConverters {
  StreamConverter to_screen;
  StreamConverter to_program;
};
// cp932 is converted for a terminal of another encoding that holds Japanese; utf-8 and none
// (and a terminal of ASCII, the C locale) get the bytes as they are.
SessionConverters ConvertersFor(RemoteEncoding remote, const std::string& codeset);

// Text the program types into the session (UTF-8, whole) in the remote's encoding.
std::string TypedForRemote(std::string_view utf8, RemoteEncoding remote);

}  // namespace vorn::cli
