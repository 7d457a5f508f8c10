/*
 * Converts the session's text in both directions, chunk by chunk. A read may end inside a
 * character, so Convert gathers bytes in carry_, converts what is whole and keeps the rest for the
 * next call. Each direction therefore needs its own converter, fed in stream order; ConvertersFor
 * picks the pair from the remote's encoding and the terminal's codeset.
 */
#include "cli/session_encoding.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>

#include "text/cp932.h"

namespace vorn::cli {
namespace {

// Where an unfinished UTF-8 sequence at the end of `s` starts, or s.size().
size_t Utf8Complete(std::string_view s) {
  // Three bytes back are enough, as a sequence has at most four. For a tail of E3 81, 81 is passed
  // over and E3 promises three bytes with two present, so the cut falls before E3.
  for (size_t back = 1; back <= 3 && back <= s.size(); ++back) {
    const auto c = static_cast<unsigned char>(s[s.size() - back]);
    if ((c & 0xC0) == 0x80) continue;
    return c >= 0xC0 && text::Utf8SequenceLength(c) > back ? s.size() - back : s.size();
  }
  return s.size();
}

}  // namespace

// Needs setlocale to have run, as RunSession does first; until then the process is in the C
// locale.
std::string LocaleCodeset() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset ? codeset : "";
}

StreamConverter::StreamConverter(const std::string& to, const std::string& from) : kind_(Kind::Same) {
  const iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return;
  kind_ = Kind::System;
  // Copies of a converter share this descriptor, and the last one to go closes it.
  system_ = std::shared_ptr<void>(cd, [](void* d) { iconv_close(static_cast<iconv_t>(d)); });
}

std::string StreamConverter::SystemConvert() {
  std::string out;
  char buffer[4096];
  char* in = carry_.data();
  size_t in_left = carry_.size();
  while (in_left > 0) {
    char* at = buffer;
    size_t room = sizeof(buffer);
    const size_t done = iconv(static_cast<iconv_t>(system_.get()), &in, &in_left, &at, &room);
    out.append(buffer, static_cast<size_t>(at - buffer));
    // A full buffer is no error: `in` has moved on, and the next round converts the rest.
    if (done != static_cast<size_t>(-1) || errno == E2BIG) continue;
    if (errno == EINVAL) break;  // the rest of a character is still to come
    out.push_back('?');
    ++in;
    --in_left;
  }
  carry_.erase(0, carry_.size() - in_left);
  return out;
}

std::string StreamConverter::Convert(std::string_view bytes) {
  if (kind_ == Kind::Same) return std::string(bytes);
  carry_.append(bytes);
  if (kind_ == Kind::System) return SystemConvert();
  // A cp932 character has at most two bytes, so at most one waits: of 41 82, 41 is converted and
  // 82 stays.
  const size_t whole = kind_ == Kind::Cp932ToUtf8
                           ? carry_.size() - (text::EndsInsideDoubleByte(carry_, carry_.size()) ? 1 : 0)
                           : Utf8Complete(carry_);
  const std::string_view ready(carry_.data(), whole);
  std::string out = kind_ == Kind::Cp932ToUtf8 ? text::Cp932ToUtf8(ready) : text::Utf8ToCp932Lossy(ready);
  carry_.erase(0, whole);
  return out;
}

SessionConverters ConvertersFor(RemoteEncoding remote, const std::string& codeset) {
  const StreamConverter same(StreamConverter::Kind::Same);
  if (remote != RemoteEncoding::Cp932) return {same, same};
  if (codeset == "UTF-8") {
    return {StreamConverter(StreamConverter::Kind::Cp932ToUtf8),
            StreamConverter(StreamConverter::Kind::Utf8ToCp932)};
  }
  // Shift_JIS terminals need nothing; an ASCII one could show nothing of the Japanese.
  for (const char* as_is : {"ANSI_X3.4-1968", "CP932", "SHIFT_JIS", "SJIS", "WINDOWS-31J"}) {
    if (codeset == as_is) return {same, same};
  }
  return {StreamConverter(codeset, "CP932"), StreamConverter("CP932", codeset)};
}

std::string TypedForRemote(std::string_view utf8, RemoteEncoding remote) {
  return remote == RemoteEncoding::Cp932 ? text::Utf8ToCp932Lossy(utf8) : std::string(utf8);
}

}  // namespace vorn::cli
