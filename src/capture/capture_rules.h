// The recognisers of log lines, one small function per layout, and their table. A rule
// returns false when the line is not of its layout; otherwise it gives its result for the
// mode and returns true, and no later rule sees the line. A rule declines a line on the line
// alone, before it sets anything.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "capture/line_shape.h"
#include "capture/rule_io.h"

namespace vorn::capture {

using LineRule = bool (*)(const RuleInput& in, Given& out);
// A state rule: bool (const RuleInput& in, Reads<...> carried, Given& out, Writes<...>& next).
using ListRule = bool (*)(const RuleInput& in, InOrder& state, Given& out);

// How a row runs, worked out from its rule's type. `step` runs a line or state rule on a
// carried state, setting `written` to the parts it set; `list` is a list rule.
struct RuleRun {
  using Step = bool (*)(const RuleInput& in, Carried& carried, Given& out, std::uint8_t& written);
  Step step = nullptr;
  ListRule list = nullptr;
  std::uint8_t reads = 0;
  std::uint8_t writes = 0;
};

namespace rule_run {

// A step is the one caller of its rule: the rule and the helpers of its file are compiled
// into it (flatten), so that a line costs one call into the rules, not one per helper.
template <auto F, typename = decltype(F)>
struct Of;

template <auto F>
struct Of<F, LineRule> {
  [[gnu::flatten]] static bool Step(const RuleInput& in, Carried&, Given& out, std::uint8_t& written) {
    written = 0;
    return F(in, out);
  }
  static constexpr RuleRun kRun{&Step, nullptr, 0, 0};
};

template <auto F, Part... R, Part... W>
struct Of<F, bool (*)(const RuleInput&, Reads<R...>, Given&, Writes<W...>&)> {
  [[gnu::flatten]] static bool Step(const RuleInput& in, Carried& carried, Given& out,
                                    std::uint8_t& written) {
    Writes<W...> next(carried);
    const bool taken = F(in, Reads<R...>(carried), out, next);
    written = next.Written();
    return taken;
  }
  static constexpr RuleRun kRun{&Step, nullptr, Reads<R...>::kBits, Writes<W...>::kBits};
};

template <auto F>
struct Of<F, ListRule> {
  static constexpr RuleRun kRun{nullptr, F, 0, 0};
};

}  // namespace rule_run

// A log layout's row: its code (P1..P13 for PC-VAN, N1..N17 for NIFTY-Serve), the fixed bytes
// of its lines, sample lines it must take, and its rule with what the rule's type says it
// reads and sets. The rule runs only on lines that have the shape's bytes, and tests only
// what a shape cannot say. Samples are written in UTF-8 with their cp932 columns (a
// full-width character counts two, a half-width kana one) and checked against the whole
// table, so a rule placed before another that swallows its lines is found at once.
// `id_columns` are the first columns of the 8-column IDs the rule reads from the line itself
// (0: none); a read fetches their index slots a few lines ahead, so they need only be right
// for the lines that become entries. `tried_last`: after every row of both services.
struct RuleText {
  std::string_view code;
  LineShape shape;
  std::array<std::string_view, 2> samples;
  std::array<int, 2> id_columns{};
  bool tried_last = false;
};

struct RuleRow {
  RuleText text;
  RuleRun run;
};

template <auto F>
constexpr RuleRow Row(RuleText text) {
  return {text, rule_run::Of<F>::kRun};
}

// Each service's rows in the order they are tried (pcvan_rules.cpp, nifty_rules.cpp).
std::span<const RuleRow> PcVanRules();
std::span<const RuleRow> NiftyRules();

// The log rules in the order they are tried: PC-VAN's, then NIFTY-Serve's, then those tried
// last.
std::span<const RuleRow* const> LogRules();

// The log rules' shapes compiled: its Candidates(line) are the rules (bit k for rule k) that
// the line's length and first columns leave. A read works them out once, ahead of the line's
// turn, with the filter fetched once a block.
const ShapeFilter& LogRuleFilter();

// P0: the line after a board title carries its handle. Tried before everything else while a
// title waits.
const RuleRow& BoardTitleContinuation();

// The lines of the two capture sources (source_rules.cpp); a line of another shape gives
// nothing.
bool IdPickLine(const RuleInput& in, Given& out);    // mode 18
bool DataFileLine(const RuleInput& in, Given& out);  // mode 28

}  // namespace vorn::capture
