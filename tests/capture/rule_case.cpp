/*
 * Runs sample lines through both paste modes and then a capture, comparing each result with its
 * row. The two pastes share one parser state; options and ledger stay as the caller set them.
 */
#include "capture/rule_case.h"

namespace vorn::capture::testing {

using vorn::testing::Utf8;

namespace {
// Converts the cp932 lines first so that a failed comparison prints readable text.
std::vector<std::string> AsUtf8(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(Utf8(l));
  return out;
}
}  // namespace

void CheckRuleCases(CaptureFixture& f, const std::vector<RuleCase>& cases) {
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name + ": " + Utf8(c.line));
    f.app.capture = CaptureState{};
    f.capture_list.Clear();

    const auto [id_result, id_mode] = f.Paste(call_mode::kPasteId, c.line);
    EXPECT_EQ(Utf8(id_result), Utf8(c.paste_id));
    EXPECT_EQ(id_mode, c.paste_id_mode);
    const auto [handle_result, handle_mode] = f.Paste(call_mode::kPasteHandle, c.line);
    EXPECT_EQ(Utf8(handle_result), Utf8(c.paste_handle));
    EXPECT_EQ(handle_mode, call_mode::kPasteHandle);

    // Drops whatever the pastes left pending, so the capture meets the line as the first of a log.
    f.app.capture = CaptureState{};
    f.Feed(call_mode::kFileAll, {c.line});
    std::vector<std::string> expected;
    for (const auto& e : c.entries) expected.push_back(NotInLedger(e));
    EXPECT_EQ(AsUtf8(f.CaptureLines()), AsUtf8(expected));
  }
}

}  // namespace vorn::capture::testing
