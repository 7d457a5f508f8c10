// A read runs a rule ahead of its line's turn by the parts of the carried state its type names
// (Reads, Writes): a rule body cannot reach another part, so what is left to hold is the
// table's account of each type. Each rule's samples are run here on different states: what a
// row says it does not read may be anything, and what it says it does not set stays.
#include <string>
#include <vector>

#include "capture/capture_fixture.h"
#include "capture/capture_rules.h"

namespace vorn::capture::testing {
namespace {

using vorn::testing::Sjis;

struct Texts {
  std::string header;
  std::string text;
};

// States that make the rules reading them act differently: nothing, the parts a forum
// message, a mail or a gateway mail waits for, a board name. None is what a sample sets.
std::vector<Texts> States() {
  const std::string forum_front = "       XYZ00000 " + std::string(20, ' ');
  const std::string gateway = "       MHSX400  " + std::string(67, ' ');
  return {{"", ""},
          {Sjis("- MES(02) 別のフォーラム -------------------"), forum_front},
          {Sjis("－会議室02  別の会議室            発言数 3 未読 1"), "97/06/13    01:02:03"},
          {gateway, Sjis("別の掲示板")}};
}

class RuleState : public CaptureFixture {
 protected:
  struct Outcome {
    std::vector<std::string> listed;
    Texts after;
  };

  Outcome Run(const std::string& line, int mode, const Texts& before) {
    app.capture = CaptureState{};
    capture_list.Clear();
    app.capture.PendingHeader = before.header;
    app.capture.PendingText = before.text;
    Feed(mode, {line});
    return {capture_list.lines(), {app.capture.PendingHeader, app.capture.PendingText}};
  }
};

TEST_F(RuleState, RulesReadAndSetNoMoreThanTheirTypesName) {
  const auto states = States();
  constexpr auto kHeader = static_cast<std::uint8_t>(Part::Header);
  constexpr auto kText = static_cast<std::uint8_t>(Part::Text);
  for (const int mode : {call_mode::kFileMerge, call_mode::kFileAll}) {
    for (const RuleRow* rule : LogRules()) {
      const RuleRun& run = rule->run;
      if (run.list) continue;  // always run in order
      const bool reads_header = (run.reads & kHeader) != 0;
      const bool reads_text = (run.reads & kText) != 0;
      const bool writes_header = (run.writes & kHeader) != 0;
      const bool writes_text = (run.writes & kText) != 0;
      for (const std::string_view sample : rule->text.samples) {
        if (sample.empty()) continue;
        const std::string line = Sjis(sample);
        for (const Texts& before : states) {
          const std::string where = std::string(rule->text.code) + " mode " + std::to_string(mode);
          const Outcome outcome = Run(line, mode, before);
          if (!writes_header) {
            EXPECT_EQ(outcome.after.header, before.header) << where;
          }
          if (!writes_text) {
            EXPECT_EQ(outcome.after.text, before.text) << where;
          }
          // What it does not read may be anything: the outcome stays the same.
          for (const Texts& other : states) {
            const Texts mixed{reads_header ? before.header : other.header,
                                reads_text ? before.text : other.text};
            const Outcome again = Run(line, mode, mixed);
            EXPECT_EQ(again.listed, outcome.listed) << where;
            // A part is left as it was or set from the line and what the rule reads.
            const auto expected = [](const std::string& was, const std::string& now,
                                     const std::string& other_was) {
              return now == was ? other_was : now;
            };
            EXPECT_EQ(again.after.header, expected(before.header, outcome.after.header, mixed.header))
                << where;
            EXPECT_EQ(again.after.text, expected(before.text, outcome.after.text, mixed.text))
                << where;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace vorn::capture::testing
