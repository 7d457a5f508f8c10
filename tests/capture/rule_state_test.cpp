// A read runs a rule ahead of its line's turn by what the rule declares it reads and changes
// of the carried state. A declaration that leaves out something the rule reads or changes
// would give another list only now and then, where a block happens to start: each rule's
// samples are run here on different states to hold every rule to its declaration.
#include <string>
#include <vector>

#include "capture/capture_fixture.h"
#include "capture/capture_rules.h"

namespace vorn::capture::testing {
namespace {

using vorn::testing::Sjis;

struct Carried {
  std::string header;
  std::string text;
};

// States that make the rules reading them act differently: nothing, the parts a forum
// message, a mail or a gateway mail waits for, a board name. None is what a sample sets.
std::vector<Carried> States() {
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
    Carried after;
  };

  Outcome Run(const std::string& line, int mode, const Carried& before) {
    app.capture = CaptureState{};
    capture_list.Clear();
    app.capture.PendingHeader = before.header;
    app.capture.PendingText = before.text;
    Feed(mode, {line});
    return {capture_list.lines(), {app.capture.PendingHeader, app.capture.PendingText}};
  }
};

TEST_F(RuleState, RulesReadAndChangeNoMoreThanTheyDeclare) {
  const auto states = States();
  for (const int mode : {call_mode::kFileMerge, call_mode::kFileAll}) {
    for (const NamedRule* rule : LogRules()) {
      const StateUse use = rule->state;
      if ((use.reads & state_part::kBulletin) != 0) continue;  // always run in order
      const bool reads_header = (use.reads & state_part::kPendingHeader) != 0;
      const bool reads_text = (use.reads & state_part::kPendingText) != 0;
      const bool writes_header = (use.writes & state_part::kPendingHeader) != 0;
      const bool writes_text = (use.writes & state_part::kPendingText) != 0;
      for (const std::string_view sample : rule->samples) {
        if (sample.empty()) continue;
        const std::string line = Sjis(sample);
        for (const Carried& before : states) {
          const std::string where = std::string(rule->code) + " mode " + std::to_string(mode);
          const Outcome outcome = Run(line, mode, before);
          if (!writes_header) {
            EXPECT_EQ(outcome.after.header, before.header) << where;
          }
          if (!writes_text) {
            EXPECT_EQ(outcome.after.text, before.text) << where;
          }
          // What it does not read may be anything: the outcome stays the same.
          for (const Carried& other : states) {
            const Carried mixed{reads_header ? before.header : other.header,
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
