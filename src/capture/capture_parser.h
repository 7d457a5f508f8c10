// The parse of one line in the mode of CallMode, and the two ways lines reach it besides a
// file read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "capture/capture_context.h"
#include "text/cp932.h"

namespace vorn::capture {

// Parses CurrentLine in the mode CallMode. Paste modes (0, 1) rewrite CurrentLine (and may
// set CallMode to 10); capture modes (2, 3, 4, 18, 28) list the entry, if any, and leave
// CurrentLine undefined.
void ParseCaptureLine(CaptureContext& ctx);
// Parses a line read from a file in the capture mode CallMode (2, 3, 18, 28) without copying
// it into CurrentLine, which is left undefined.
void ParseCaptureLine(CaptureContext& ctx, std::string_view line);
// The same in mode 2 or 3 with LogRuleFilter().Candidates(line) worked out by the reader.
void ParseCaptureLine(CaptureContext& ctx, std::string_view line, std::uint64_t candidates);

// Removes CR and LF from both ends and trims blanks, in five rounds (after a paste).
void StripLineEnds(std::string& text);

// One line delivered by the terminal link: parsed online (mode 4) while the online list is
// open, first made cp932 as `encoding`, the encoding of the line's connection, reads it.
void OnTerminalLine(CaptureContext& ctx, std::string_view link_text,
                    text::IncomingEncoding& encoding);

}  // namespace vorn::capture
