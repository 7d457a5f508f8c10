#include "cli/session_encoding.h"

#include <langinfo.h>

#include <cstring>

#include "text/cp932.h"

namespace vorn::cli {
namespace {

// Where an unfinished UTF-8 sequence at the end of `s` starts, or s.size().
size_t Utf8Complete(std::string_view s) {
  for (size_t back = 1; back <= 3 && back <= s.size(); ++back) {
    const auto c = static_cast<unsigned char>(s[s.size() - back]);
    if ((c & 0xC0) == 0x80) continue;
    return c >= 0xC0 && text::Utf8SequenceLength(c) > back ? s.size() - back : s.size();
  }
  return s.size();
}

}  // namespace

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

std::string StreamConverter::Convert(std::string_view bytes) {
  if (kind_ == Kind::Same) return std::string(bytes);
  carry_.append(bytes);
  const size_t whole = kind_ == Kind::Cp932ToUtf8
                           ? carry_.size() - (text::EndsInsideDoubleByte(carry_, carry_.size()) ? 1 : 0)
                           : Utf8Complete(carry_);
  const std::string_view ready(carry_.data(), whole);
  std::string out = kind_ == Kind::Cp932ToUtf8 ? text::Cp932ToUtf8(ready) : text::Utf8ToCp932Lossy(ready);
  carry_.erase(0, whole);
  return out;
}

SessionConverters ConvertersFor(RemoteEncoding remote, bool locale_is_utf8) {
  if (remote == RemoteEncoding::Cp932 && locale_is_utf8) {
    return {StreamConverter(StreamConverter::Kind::Cp932ToUtf8),
            StreamConverter(StreamConverter::Kind::Utf8ToCp932)};
  }
  return {StreamConverter(StreamConverter::Kind::Same), StreamConverter(StreamConverter::Kind::Same)};
}

std::string TypedForRemote(std::string_view utf8, RemoteEncoding remote) {
  return remote == RemoteEncoding::Cp932 ? text::Utf8ToCp932Lossy(utf8) : std::string(utf8);
}

}  // namespace vorn::cli
