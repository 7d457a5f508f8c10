// The parse of one line in a mode, and the two ways lines reach it besides a file read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "capture/capture_context.h"
#include "capture/rule_io.h"
#include "text/cp932.h"

namespace vorn::capture {

// Parses CurrentLine in the mode of the mode word. Paste modes (0, 1) rewrite CurrentLine
// (and may set the mode word to 10); capture modes (2, 3, 4, 18, 28) list the entry, if any,
// and leave CurrentLine undefined.
void ParseCaptureLine(CaptureContext& ctx);
// Parses `line` in a capture mode; CurrentLine is not used for the line and is left
// undefined.
void ParseCaptureLine(CaptureContext& ctx, ParseMode mode, std::string_view line);
// The same in mode 2 or 3 with the candidates of LogRuleFilter() from the first whose shape
// fits the line (none when none fits), or those left after the rules that declined it, worked
// out by the reader: the first is not tested again.
void ParseCaptureLine(CaptureContext& ctx, ParseMode mode, std::string_view line,
                      std::uint64_t candidates);

// Removes CR and LF from both ends and trims blanks, in five rounds (after a paste).
void StripLineEnds(std::string& text);

// One line delivered by the terminal link: parsed online (mode 4) while the online list is
// open, first made cp932 as `encoding`, the encoding of the line's connection, reads it.
void OnTerminalLine(CaptureContext& ctx, std::string_view link_text,
                    text::IncomingEncoding& encoding);

}  // namespace vorn::capture
