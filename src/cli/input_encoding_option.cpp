/*
 * Compares the value exactly, case included, so "UTF-8" and "utf8" give nothing instead of falling
 * back to Auto.
 */
#include "cli/input_encoding_option.h"

namespace vorn::cli {

std::optional<text::InputEncoding> ParseInputEncoding(std::string_view value) {
  if (value == "auto") return text::InputEncoding::Auto;
  if (value == "cp932") return text::InputEncoding::Cp932;
  if (value == "utf-8") return text::InputEncoding::Utf8;
  return std::nullopt;
}

}  // namespace vorn::cli
