/*
 * Checks the steps of printing that need no window or printer. Records are picked by SelectRecords
 * and laid out by print_list into pages, lines and cells, each cell a column and a text. The
 * second half covers the print form: it is read from the settings, its texts are checked and
 * turned into options and a font, and it is written back.
 */
#include "tools/print_layout.h"

#include <gtest/gtest.h>

#include "../ledger/ledger_test_support.h"
#include "ledger/record_selection.h"
#include "platform/scripted_prompter.h"
#include "tools/print_form.h"

namespace vorn::tools {
namespace {

using ledger::Rec;
using testing::Sjis;

// Builds its ledger in memory, record by record. Print joins selection and layout as one step, and
// Numbers reduces a page to its running numbers.
class PrintLayoutTest : public ::testing::Test {
 protected:
  void Add(int n) {
    for (int i = 1; i <= n; ++i) {
      // The last field cycles through ten values, as the groups of a real ledger would.
      ledger_.AppendInMemory(Rec("ID" + std::to_string(i), "h", "m", std::to_string(i % 10)));
    }
  }
  std::vector<PrintPage> Print(PrintOptions options, int kind = ledger::kListAll) {
    return print_list(ledger_, ledger::SelectRecords(ledger_, kind, ""), options);
  }
  static std::vector<std::string> Numbers(const PrintPage& page) {
    std::vector<std::string> out;
    // The running number is the first cell of each line.
    for (const PrintLine& line : page.lines) out.push_back(line.front().text);
    return out;
  }

  testing::TempDir dir_;
  ledger::Ledger ledger_{dir_.path(), "vorn.dat"};
};

TEST_F(PrintLayoutTest, NumbersRunOnAcrossPagesOfTheChosenLength) {
  Add(100);
  const auto pages = Print({45, true, true});
  ASSERT_EQ(pages.size(), 3u);
  // The third page starts at 91: the count goes on and does not begin again at 1.
  const std::vector<std::pair<int, int>> ranges = {{1, 45}, {46, 90}, {91, 100}};
  for (size_t p = 0; p < pages.size(); ++p) {
    std::vector<std::string> expected;
    for (int n = ranges[p].first; n <= ranges[p].second; ++n) expected.push_back(std::to_string(n));
    EXPECT_EQ(Numbers(pages[p]), expected) << p;
  }
}

TEST_F(PrintLayoutTest, AFullLastPageEndsTheJobWithoutAnEmptyPage) {
  Add(90);
  // 90 is exactly twice 45, the case where a page opened too early would be left blank at the end.
  EXPECT_EQ(Print({45, true, true}).size(), 2u);
  // With nothing selected there are no pages at all, not one empty page.
  EXPECT_TRUE(Print({45, true, true}, ledger::kListSearchRequested).empty());
  // A stored length below 1 is taken as the default.
  EXPECT_EQ(Print({0, true, true}).size(), 2u);
}

TEST_F(PrintLayoutTest, TheColumnsFollowTheOptions) {
  ledger_.AppendInMemory(Rec("ABC12345", "たろう", "メモ", "1", "1996-05-03 09:05:00"));
  const std::string id = "ABC12345", mark = Sjis("☆");
  // Read back from the ledger because the fields are padded when stored: the handle to 20 bytes,
  // the memo to 26. The short literals above would not match the printed cells.
  const std::string h(ledger_.Record(1).Handle()), memo(ledger_.Record(1).Memo());
  const std::string date = "1996-05-03 09:05:00";
  // Columns follow from the field widths: the handle starts at 25 and takes 20, and two blanks
  // lead to 47. The date takes 19 from there, and two more blanks lead to 68.
  const PrintLine base = {{5, "1"}, {11, id}, {22, mark}, {25, h}};
  struct Case {
    bool memo, date;
    PrintLine tail;
  };
  // The memo stands at 68 only behind a date; without one it moves up to 47.
  const Case cases[] = {{true, true, {{47, date}, {68, memo}}},
                        {false, true, {{47, date}}},
                        {true, false, {{47, memo}}},
                        {false, false, {}}};
  for (const Case& c : cases) {
    PrintLine expected = base;
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    const auto pages = Print({45, c.memo, c.date});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].lines.at(0), expected) << c.memo << c.date;
  }
  // Fields as stored, trailing blanks kept.
  EXPECT_EQ(h.size(), 20u);
  EXPECT_EQ(memo.size(), 26u);
}

TEST_F(PrintLayoutTest, TwoThousandFiveHundredRecordsPrintInFull) {
  Add(2500);
  const auto pages = Print({45, true, true});
  ASSERT_EQ(pages.size(), 56u);  // 55 full pages and 25 lines
  EXPECT_EQ(pages.back().lines.size(), 25u);
  EXPECT_EQ(pages.back().lines.back().front().text, "2500");
  // IDs are padded to eight characters, so the six of ID2500 are followed by two blanks.
  EXPECT_EQ(pages.back().lines.back()[1].text, "ID2500  ");
}

TEST(PrintForm, OpensFromThePrintSettingsAndWritesThemBack) {
  testing::TempDir dir;
  // The file does not exist yet, so the first read must give the defaults.
  ledger::Settings settings(dir / "VORN_E.INI");
  const PrintForm fresh = ReadPrintForm(settings);
  EXPECT_EQ(fresh.font.family, "System");
  EXPECT_EQ(fresh.size_text, "9");
  EXPECT_EQ(fresh.page_text, "45");
  EXPECT_TRUE(fresh.memo);
  EXPECT_TRUE(fresh.date);

  PrintForm form = fresh;
  form.font.family = "ＭＳ 明朝";
  form.font.bold = true;
  // The blanks around both texts must not reach the file, which is expected to hold 10.5 and 30.
  form.size_text = " 10.5 ";
  form.page_text = " 30 ";
  form.memo = false;
  ASSERT_TRUE(WritePrintSettings(form, settings));
  // Compared byte by byte: the text is stored in Shift_JIS, a set option as -1 and a cleared one
  // as 0.
  EXPECT_EQ(testing::ReadBytes(dir / "VORN_E.INI"),
            Sjis("[Print]\r\nPage=30\r\nFontName=ＭＳ 明朝\r\nFontSize=10.5\r\nMemoOption=0\r\n"
                 "DateOption=-1\r\n"));
  const PrintForm again = ReadPrintForm(settings);
  EXPECT_EQ(again.font.family, "ＭＳ 明朝");
  EXPECT_FALSE(again.font.bold);  // bold and italic last only while the dialog is open
  EXPECT_EQ(again.font.point_size, 10.5);
  EXPECT_EQ(again.page_text, "30");
  EXPECT_FALSE(again.memo);
  EXPECT_TRUE(again.date);

  // Here the page text becomes a number, which the layout then uses as its lines per page.
  const PrintOptions options = PrintOptionsOf(again);
  EXPECT_EQ(options.lines_per_page, 30);
  EXPECT_FALSE(options.memo);
  EXPECT_EQ(PrintFont(again).point_size, 10.5);
}

TEST(PrintForm, ThePageBoxTakesOnlyNumbersOfOneOrMore) {
  // Only the empty text has its own message. "045" falls for its leading zero, "4a" because the
  // whole text must be a number, and 99999999999 because it is beyond a 32-bit int.
  const std::pair<const char*, const char*> refused[] = {
      {"", "数値は必ず入力してください"},   {"0", "１以上の数値を入力してください"},
      {"045", "１以上の数値を入力してください"}, {"abc", "１以上の数値を入力してください"},
      {"4a", "１以上の数値を入力してください"},  {"-3", "１以上の数値を入力してください"},
      {"99999999999", "１以上の数値を入力してください"}};
  for (const auto& [text, message] : refused) {
    platform::ScriptedPrompter prompter;
    // The result is the text to put in the box instead; nullopt means the typed text may stay.
    EXPECT_EQ(CheckPageText(text, prompter), std::optional<std::string>("45")) << text;
    ASSERT_EQ(prompter.boxes().size(), 1u) << text;
    EXPECT_EQ(prompter.boxes()[0].text, message);
    EXPECT_EQ(prompter.boxes()[0].icon, platform::Icon::Warning);
  }
  // One prompter serves all three texts, so a box raised by any of them would show below.
  platform::ScriptedPrompter prompter;
  for (const char* accepted : {"1", "45", "120"}) {
    EXPECT_EQ(CheckPageText(accepted, prompter), std::nullopt) << accepted;
  }
  EXPECT_TRUE(prompter.boxes().empty());
}

TEST(PrintForm, SizesAndTheirTexts) {
  EXPECT_EQ(SizeText(9), "9");
  EXPECT_EQ(SizeText(10.5), "10.5");
  EXPECT_EQ(PrintFontPoints("12"), 12);
  // A size that is no number, or is negative, falls back to 9 without an error.
  EXPECT_EQ(PrintFontPoints("big"), 9);
  EXPECT_EQ(PrintFontPoints("-4"), 9);
}

}  // namespace
}  // namespace vorn::tools
