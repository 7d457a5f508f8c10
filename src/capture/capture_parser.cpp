#include "capture/capture_parser.h"

#include "capture/acceptance.h"
#include "capture/capture_rules.h"
#include "text/byte_text.h"
#include "text/cp932.h"

namespace vorn::capture {
namespace {

bool IsLogMode(ParseMode mode) {
  return mode == ParseMode::PasteId || mode == ParseMode::PasteHandle ||
         mode == ParseMode::Merge || mode == ParseMode::All || mode == ParseMode::Online;
}

// Entries go through the whole acceptance path at once, in the order the rule gives them.
class TakeAtOnce final : public EntryTaker {
 public:
  TakeAtOnce(CaptureContext& ctx, ParseMode mode) : ctx_(ctx), mode_(mode) {}
  Acceptance Take(std::string& entry, EntryChecks checks) override {
    return AcceptEntry(ctx_, mode_, entry, checks);
  }
  Acceptance TakeFields(const EntryFields& fields, std::string& buffer, EntryChecks checks) override {
    return AcceptEntry(ctx_, mode_, fields, buffer, checks);
  }
  void KeepPickMemo(std::string memo) override {
    CaptureState& st = ctx_.state;
    st.PickMemos.push_back(memo);
    st.PickCount = static_cast<std::int32_t>(st.PickMemos.size());
  }

 private:
  CaptureContext& ctx_;
  const ParseMode mode_;
};

bool Run(CaptureContext& ctx, const RuleRow& row, const RuleInput& in, Given& out) {
  if (row.run.list) {
    InOrder state(in.Online() ? ctx.online_list : ctx.capture_list, ctx.state);
    return row.run.list(in, state, out);
  }
  std::uint8_t written = 0;
  return row.run.step(in, ctx.state, out, written);
}

// The continuation declines every line while no title waits; asked first, so only then.
bool TitleContinues(CaptureContext& ctx, const RuleInput& in, Given& out) {
  return ctx.state.BoardTitle && Run(ctx, BoardTitleContinuation(), in, out);
}

// The log rules among the candidates in turn, until one takes the line; `first_fits`: the
// shape of the first is known to fit it. Inlined into its callers: most lines of a log come
// here, through the parse with known candidates.
[[gnu::always_inline]] inline void RunLogRules(CaptureContext& ctx, const RuleInput& in, Given& out,
                                               std::uint64_t candidates, bool first_fits) {
  // Asked for once: the two are built on first use.
  static const ShapeFilter& filter = LogRuleFilter();
  static const std::span<const RuleRow* const> rules = LogRules();
  const ShapeFilter::Line shaped(in.line);
  for (std::uint64_t left = candidates; left != 0; left &= left - 1) {
    const auto k = static_cast<size_t>(__builtin_ctzll(left));
    const bool fits = (first_fits && left == candidates) || filter.Fits(k, shaped);
    if (fits && Run(ctx, *rules[k], in, out)) return;
  }
  out.NoMatch();
}

void Dispatch(CaptureContext& ctx, const RuleInput& in, Given& out, std::uint64_t candidates,
              bool first_fits) {
  if (TitleContinues(ctx, in, out)) return;
  if (in.mode == ParseMode::IdPick) {
    IdPickLine(in, out);
    return;
  }
  if (in.mode == ParseMode::DataFile) {
    DataFileLine(in, out);
    return;
  }
  if (IsLogMode(in.mode)) RunLogRules(ctx, in, out, candidates, first_fits);
}

}  // namespace

void ParseCaptureLine(CaptureContext& ctx) {
  CaptureState& st = ctx.state;
  const auto mode = static_cast<ParseMode>(st.CallMode);
  // The line is taken out of CurrentLine, which a capture mode leaves undefined.
  const std::string line = std::move(st.CurrentLine);
  st.CurrentLine.clear();
  const RuleInput in(line, mode, ctx.options.HpVan == 1);
  TakeAtOnce taker(ctx, mode);
  Given out(mode, taker, st.CurrentLine);
  Dispatch(ctx, in, out, LogRuleFilter().Candidates(line), false);
  if (!in.Pasting()) return;
  st.CurrentLine = out.PasteResult() ? *out.PasteResult() : line;
  if (out.IdOnly()) st.CallMode = call_mode::kPasteIdOnly;
}

void ParseCaptureLine(CaptureContext& ctx, ParseMode mode, std::string_view line) {
  const ShapeFilter& filter = LogRuleFilter();
  const ShapeFilter::Line shaped(line);
  std::uint64_t left = filter.Candidates(line);
  while (left != 0 && !filter.Fits(static_cast<size_t>(__builtin_ctzll(left)), shaped)) left &= left - 1;
  ParseCaptureLine(ctx, mode, line, left);
}

void ParseCaptureLine(CaptureContext& ctx, ParseMode mode, std::string_view line,
                      std::uint64_t candidates) {
  // A line that no log rule can take changes nothing unless a board title waits for it: most
  // lines of a log end here, before a parse is set up.
  const bool log_read = mode == ParseMode::Merge || mode == ParseMode::All;
  if (candidates == 0 && !ctx.state.BoardTitle && log_read) return;
  const RuleInput in(line, mode, ctx.options.HpVan == 1);
  TakeAtOnce taker(ctx, mode);
  // A capture mode leaves CurrentLine undefined: its buffer serves the entries.
  Given out(mode, taker, ctx.state.CurrentLine);
  if (!log_read) {
    Dispatch(ctx, in, out, candidates, true);
  } else if (!TitleContinues(ctx, in, out)) {
    RunLogRules(ctx, in, out, candidates, true);
  }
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
  CaptureState& st = ctx.state;
  st.CurrentLine = encoding.ToCp932(link_text);
  st.CallMode = call_mode::kOnline;
  ctx.ui.PumpEvents();
  const std::string line = std::move(st.CurrentLine);
  st.CurrentLine.clear();
  ParseCaptureLine(ctx, ParseMode::Online, line);
}

}  // namespace vorn::capture
