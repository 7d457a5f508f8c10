// What the commands write to standard output and standard error: bytes from the ledger and
// from captured files reach a terminal with their control bytes shown, never obeyed.
#pragma once

#include <cstdio>
#include <string_view>

namespace vorn::cli {

// Writes the bytes to `stream` as they stand, or with control bytes in caret notation
// (text::ControlsShown) when the stream is a terminal. False when the write failed.
bool WriteText(std::FILE* stream, std::string_view bytes);

}  // namespace vorn::cli
