#include "capture/capture_parser.h"

#include "capture/capture_rules.h"
#include "text/byte_text.h"
#include "text/cp932.h"

namespace vorn::capture {
namespace {

bool IsLogMode(int mode) {
  return mode == call_mode::kPasteId || mode == call_mode::kPasteHandle ||
         mode == call_mode::kFileMerge || mode == call_mode::kFileAll ||
         mode == call_mode::kOnline;
}

void Dispatch(LineParse& p) {
  if (ContinueBoardTitle(p)) return;
  if (p.mode == call_mode::kIdPick) return IdPickLine(p);
  if (p.mode == call_mode::kDataFile) return DataFileLine(p);
  if (!IsLogMode(p.mode)) return;
  if (!ApplyLogRules(p)) p.NoMatch();
}

}  // namespace

void ParseCaptureLine(CaptureContext& ctx) {
  LineParse p(ctx);
  Dispatch(p);
  p.Finish();
}

void ParseCaptureLine(CaptureContext& ctx, std::string_view line) {
  LineParse p(ctx, line);
  Dispatch(p);
  p.Finish();
}

void ParseCaptureLine(CaptureContext& ctx, std::string_view line, std::uint64_t candidates) {
  // In modes 2 and 3 a line that no log rule can take changes nothing unless a board title
  // waits for it: most lines of a log end here, before a parse is set up.
  if (candidates == 0 && ctx.state.PendingHeader != kBoardTitleMarker) return;
  LineParse p(ctx, line, candidates);
  Dispatch(p);
  p.Finish();
}

void StripLineEnds(std::string& s) {
  auto is_end = [](char c) { return c == '\n' || c == '\r'; };
  for (int round = 0; round < 5; ++round) {
    if (!s.empty() && is_end(s.back())) s.pop_back();
    if (!s.empty() && is_end(s.front())) s.erase(0, 1);
    s = std::string(text::Trim(s));
  }
}

void OnTerminalLine(CaptureContext& ctx, std::string_view link_text,
                    text::IncomingEncoding& encoding) {
  if (!ctx.online_list_open) return;
  if (link_text.starts_with('\n')) link_text.remove_prefix(1);
  ctx.state.CurrentLine = encoding.ToCp932(link_text);
  ctx.state.CallMode = call_mode::kOnline;
  ctx.ui.PumpEvents();
  ParseCaptureLine(ctx);
}

}  // namespace vorn::capture
