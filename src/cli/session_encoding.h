// The session's text on its way between the program in the pseudo-terminal and the user's
// terminal: cp932 output shown in a UTF-8 terminal, UTF-8 typing sent as cp932. A character
// cut at the end of a read waits for the rest of it.
#pragma once

#include <string>
#include <string_view>

namespace vorn::cli {

enum class RemoteEncoding { Cp932, Utf8, None };

// True when the user's locale (LC_CTYPE, as set from the environment) writes UTF-8.
bool LocaleIsUtf8();

class StreamConverter {
 public:
  enum class Kind { Same, Cp932ToUtf8, Utf8ToCp932 };
  explicit StreamConverter(Kind kind) : kind_(kind) {}

  // The converted bytes of `bytes`, less an unfinished character at its end, which goes
  // with the next call.
  std::string Convert(std::string_view bytes);

 private:
  Kind kind_;
  std::string carry_;
};

// The converters of a session: toward the user's screen and toward the program.
struct SessionConverters {
  StreamConverter to_screen;
  StreamConverter to_program;
};
SessionConverters ConvertersFor(RemoteEncoding remote, bool locale_is_utf8);

// Text the program types into the session (UTF-8, whole) in the remote's encoding.
std::string TypedForRemote(std::string_view utf8, RemoteEncoding remote);

}  // namespace vorn::cli
