// The text of a file or stream, block by block, as cp932: UTF-8 text is recognised once for
// the whole stream and converted.
#pragma once

#include <string>
#include <string_view>

#include "text/cp932.h"

namespace vorn::capture {

// Reads the stream in the encoding chosen, or in Auto decides once: a byte-order mark, or the
// first block whose bytes settle it (text::GuessEncoding); a block before that is taken as
// cp932. UTF-8 is converted to cp932 block by block. Until the decision and while converting,
// an incomplete UTF-8 sequence at the end of a block is held back for the next one.
class TextDecoder {
 public:
  explicit TextDecoder(text::InputEncoding chosen = text::InputEncoding::Auto);
  // `first` for the stream's first block, `last` for its last one (which may be empty).
  // The view stays valid until the next call.
  std::string_view Decode(std::string_view block, bool first, bool last);
  // True once the stream is read as UTF-8.
  bool IsUtf8() const { return kind_ == Kind::Utf8; }

 private:
  enum class Kind { Undecided, Cp932, Utf8 };
  Kind kind_ = Kind::Undecided;
  bool bom_is_utf8_;  // a leading byte-order mark decides UTF-8 and is dropped
  std::string carry_;
  std::string joined_;
  std::string converted_;
};

}  // namespace vorn::capture
