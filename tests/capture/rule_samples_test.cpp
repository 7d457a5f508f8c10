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

class RuleSamples : public CaptureFixture {
 protected:
  // The rule that takes `line` in `mode`, on a fresh parser state; "none" when none does.
  std::string_view TakerOf(const std::string& line, int mode) {
    app.capture = CaptureState{};
    capture_list.Clear();
    app.capture.CurrentLine = line;
    app.capture.CallMode = static_cast<std::int16_t>(mode);
    LineParse p(ctx);
    const NamedRule* taker = ApplyLogRules(p);
    p.Finish();
    return taker ? taker->code : "none";
  }
};

TEST_F(RuleSamples, EachSampleIsTakenByItsOwnRule) {
  const int modes[] = {call_mode::kPasteId, call_mode::kPasteHandle, call_mode::kFileMerge,
                       call_mode::kFileAll};
  for (const NamedRule* rule : LogRules()) {
    for (std::string_view sample : rule->samples) {
      if (sample.empty()) continue;
      for (int mode : modes) {
        EXPECT_EQ(TakerOf(Sjis(sample), mode), rule->code) << "mode " << mode << ": " << sample;
      }
    }
  }
}

TEST_F(RuleSamples, EveryRuleHasASampleAndItsOwnCode) {
  std::set<std::string_view> codes;
  for (const NamedRule* rule : LogRules()) {
    EXPECT_FALSE(rule->samples[0].empty()) << rule->code;
    EXPECT_TRUE(codes.insert(rule->code).second) << rule->code;
  }
  EXPECT_EQ(codes.size(), 30U);
}

// A read fetches the index slots of the IDs at a rule's declared columns ahead of the line;
// a wrong column costs only speed, so only this test sees it.
TEST_F(RuleSamples, EveryListedIdStandsAtADeclaredColumn) {
  for (const NamedRule* rule : LogRules()) {
    for (std::string_view sample : rule->samples) {
      if (sample.empty()) continue;
      const std::string line = Sjis(sample);
      TakerOf(line, call_mode::kFileAll);
      std::set<std::string_view> declared;
      for (const int from : rule->id_columns) {
        if (from > 0) declared.insert(text::Trim(text::Columns(line, from, from + 7)));
      }
      for (int k = 0; k < capture_list.Count(); ++k) {
        EXPECT_TRUE(declared.contains(CapturedId(capture_list.Line(k))))
            << rule->code << ": " << sample;
      }
    }
  }
}

TEST_F(RuleSamples, NoiseIsTakenByNoRule) {
  for (const char* noise : {"", "こんにちは、今日はログの掲示板です。", "> 了解", "abc----"}) {
    EXPECT_EQ(TakerOf(Sjis(noise), call_mode::kFileAll), "none") << noise;
  }
}

}  // namespace
}  // namespace vorn::capture::testing
