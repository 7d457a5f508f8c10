// What the commands write to standard output and standard error: bytes from the ledger and
// from captured files reach a terminal with their control bytes shown, never obeyed; a write
// to standard output that fails is remembered, so that the program ends with its reason.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "cli/commands.h"

namespace vorn::cli {

// Writes the bytes to `stream` as they stand, or with control bytes in caret notation
// (text::ControlsShown) when the stream is a terminal. False when the write failed.
bool WriteText(std::FILE* stream, std::string_view bytes);

// The bytes a command writes its text in: those --encoding names; without it, the locale's
// on a terminal (UTF-8 in a UTF-8 locale, cp932 in any other), cp932 into a file (--output)
// or a pipe, which keep the bytes stored files and scripts rely on.
OutputEncoding ChosenOutputEncoding(const Invocation& cmd);
// cp932 text in that encoding.
std::string Encoded(std::string_view cp932, OutputEncoding encoding);

// A failure as the program reports it on standard error: "vornbook-cli: ", the text, and the
// system's reason (ledger::ErrorText) in brackets when `error_number` is not 0.
void ReportFailure(std::string_view text, int error_number = 0);

// Flushes standard output; false (and the reason kept) when it failed.
bool FlushStandardOutput();

// Takes descriptors 0, 1 and 2 when the program was started with one of them closed, by a
// descriptor that refuses to be read or written: a file the program opens can then never be
// taken for standard output, and a write to it fails as it should.
void GuardStandardDescriptors();

// Flushes and closes standard output as the program ends (whatever went there, through
// WriteText or not). When a write failed on the way or at the close, the reason goes to
// standard error and a status of 0 becomes 1.
int CloseStandardOutput(int status);

}  // namespace vorn::cli
