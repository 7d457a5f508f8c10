// --input-encoding, which capture and register share: how the bytes of a text FILE are read.
#pragma once

#include <optional>
#include <string_view>

#include "text/cp932.h"

namespace vorn::cli {

inline constexpr std::string_view kInputEncodingOption = "--input-encoding";

// auto, cp932 or utf-8; nothing for any other value.
std::optional<text::InputEncoding> ParseInputEncoding(std::string_view value);

}  // namespace vorn::cli
