// Every sample line of the log rule table is taken by the rule that carries it, in every mode
// that runs the table: a rule moved before another that swallows its lines, or a rule that
// no longer recognises its own layout, fails here.
#include <set>
#include <string>

#include "capture/capture_fixture.h"
#include "capture/capture_line.h"
#include "capture/capture_rules.h"
#include "text/byte_text.h"

namespace vorn::capture::testing {
namespace {

using vorn::testing::Sjis;

// Lists nothing: which rule takes a line does not depend on what becomes of its entries.
class NoEntry final : public EntryTaker {
 public:
  Acceptance Take(std::string&, EntryChecks) override { return Acceptance::Refused; }
  void KeepPickMemo(std::string) override {}
};

class RuleSamples : public CaptureFixture {
 protected:
  // The first rule of the table that takes `line` in `mode`, on a fresh state; "none" when
  // none does.
  static std::string_view TakerOf(const std::string& line, ParseMode mode) {
    const ShapeFilter& filter = LogRuleFilter();
    const ShapeFilter::Line shaped(line);
    const RuleInput in(line, mode, false);
    Carried carried;
    VectorCaptureList list;
    NoEntry taker;
    for (std::uint64_t left = filter.Candidates(line); left != 0; left &= left - 1) {
      const auto k = static_cast<size_t>(__builtin_ctzll(left));
      if (!filter.Fits(k, shaped)) continue;
      const RuleRow& row = *LogRules()[k];
      std::string buffer;
      Given out(mode, taker, buffer);
      std::uint8_t written = 0;
      InOrder state(list, carried);
      if (row.run.list ? row.run.list(in, state, out) : row.run.step(in, carried, out, written)) {
        return row.text.code;
      }
    }
    return "none";
  }
};

TEST_F(RuleSamples, EachSampleIsTakenByItsOwnRule) {
  const ParseMode modes[] = {ParseMode::PasteId, ParseMode::PasteHandle, ParseMode::Merge,
                             ParseMode::All};
  for (const RuleRow* rule : LogRules()) {
    for (std::string_view sample : rule->text.samples) {
      if (sample.empty()) continue;
      for (const ParseMode mode : modes) {
        EXPECT_EQ(TakerOf(Sjis(sample), mode), rule->text.code)
            << "mode " << static_cast<int>(mode) << ": " << sample;
      }
    }
  }
}

// The table is both services' rows: none is left out or doubled, each has a sample and a
// code of its own, and the one tried last comes last.
TEST_F(RuleSamples, TheTableHoldsEveryRowOfBothServicesOnce) {
  std::set<std::string_view> codes;
  for (const RuleRow* rule : LogRules()) {
    EXPECT_FALSE(rule->text.samples[0].empty()) << rule->text.code;
    EXPECT_TRUE(codes.insert(rule->text.code).second) << rule->text.code;
  }
  EXPECT_EQ(LogRules().size(), PcVanRules().size() + NiftyRules().size());
  EXPECT_EQ(LogRules().back()->text.code, "P13");
  EXPECT_EQ(LogRules().front()->text.code, "P1");
}

// A read fetches the index slots of the IDs at a rule's declared columns ahead of the line;
// a wrong column costs only speed, so only this test sees it.
TEST_F(RuleSamples, EveryListedIdStandsAtADeclaredColumn) {
  for (const RuleRow* rule : LogRules()) {
    for (std::string_view sample : rule->text.samples) {
      if (sample.empty()) continue;
      const std::string line = Sjis(sample);
      app.capture = CaptureState{};
      capture_list.Clear();
      Feed(call_mode::kFileAll, {line});
      std::set<std::string_view> declared;
      for (const int from : rule->text.id_columns) {
        if (from > 0) declared.insert(text::Trim(text::Columns(line, from, from + 7)));
      }
      for (int k = 0; k < capture_list.Count(); ++k) {
        EXPECT_TRUE(declared.contains(CapturedId(capture_list.Line(k))))
            << rule->text.code << ": " << sample;
      }
    }
  }
}

TEST_F(RuleSamples, NoiseIsTakenByNoRule) {
  for (const char* noise : {"", "こんにちは、今日はログの掲示板です。", "> 了解", "abc----"}) {
    EXPECT_EQ(TakerOf(Sjis(noise), ParseMode::All), "none") << noise;
  }
}

}  // namespace
}  // namespace vorn::capture::testing
