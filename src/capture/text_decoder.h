// The text of a file or stream, block by block, as cp932: UTF-8 text is recognised once
// for the whole stream and converted.
#pragma once

#include <string>
#include <string_view>

namespace vorn::capture {

// Decides once per stream whether its text is UTF-8 (a byte-order mark, or valid UTF-8 in
// the first block that holds non-ASCII bytes) and converts it to cp932 block by block.
// Until the decision and while converting, an incomplete UTF-8 sequence at the end of a
// block is held back for the next one.
class TextDecoder {
 public:
  // `first` for the stream's first block, `last` for its last one (which may be empty).
  // The view stays valid until the next call.
  std::string_view Decode(std::string_view block, bool first, bool last);
  // True once the stream has been recognised as UTF-8.
  bool IsUtf8() const { return kind_ == Kind::Utf8; }

 private:
  enum class Kind { Undecided, Cp932, Utf8 };
  Kind kind_ = Kind::Undecided;
  std::string carry_;
  std::string joined_;
  std::string converted_;
};

}  // namespace vorn::capture
