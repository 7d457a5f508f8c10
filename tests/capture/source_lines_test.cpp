// The two sources that are not logs: ID PICK list lines (mode 18) and data-file lines
// (mode 28).
#include "capture/capture_fixture.h"

namespace vorn::capture::testing {
namespace {

using vorn::testing::Sjis;
using vorn::testing::Utf8;

// The tab-separated fields are ID, handle, four memos, sex, address, pick count and two dates. The
// blanks around the second memo and the last date are there to be trimmed.
const std::string kEleven =
    Sjis("ABC12345\tピック太郎\tメモ一\t メモ二 \tメモ三\tメモ四\t男\t東京都\t12\t1996/05/12\t 1997/01/02 ");
// Fields three to nine become labelled lines. The tenth is missing here because it becomes the
// date of the entry.
const std::string kMemoOfTen =
    "Memo1 : メモ一\r\nMemo2 : メモ二\r\nMemo3 : メモ三\r\nMemo4 : メモ四\r\n性別 : 男\r\n"
    "住所 : 東京都\r\nPICK回数 : 12\r\n";
const std::string kPickEntry = Entry("", "ABC12345", "ピック太郎", "1996-05-12", kNoTime, "IDPICKﾃﾞｰﾀ");

class SourceLines : public CaptureFixture {};

TEST_F(SourceLines, IdPickLineWithElevenFields) {
  Feed(call_mode::kIdPick, {kEleven});
  EXPECT_EQ(CaptureLines(), std::vector{NotInLedger(kPickEntry)});
  ASSERT_EQ(app.capture.PickCount, 1);
  EXPECT_EQ(Utf8(app.capture.PickMemos.at(0)), kMemoOfTen + "最終PICK日 : 1997-01-02\r\n");
}

TEST_F(SourceLines, IdPickLineWithTenFieldsLacksTheLastPickDate) {
  // Cutting at the last tab removes the eleventh field together with its separator.
  Feed(call_mode::kIdPick, {kEleven.substr(0, kEleven.rfind('\t'))});
  EXPECT_EQ(CaptureLines(), std::vector{NotInLedger(kPickEntry)});
  EXPECT_EQ(Utf8(app.capture.PickMemos.at(0)), kMemoOfTen);
}

// Fields that are absent leave no empty labels in the memo, and the entry has no date.
TEST_F(SourceLines, ShortIdPickLineKeepsTheFieldsItHas) {
  Feed(call_mode::kIdPick, {Sjis("ABC12345\tピック太郎\tメモ一")});
  EXPECT_EQ(CaptureLines(),
            std::vector{NotInLedger(Entry("", "ABC12345", "ピック太郎", kNoDate, kNoTime, "IDPICKﾃﾞｰﾀ"))});
  EXPECT_EQ(Utf8(app.capture.PickMemos.at(0)), "Memo1 : メモ一\r\n");
}

// An ID with a blank inside and a line without a tab are skipped. They must not use up a memo slot
// either: the second memo has to be the "n" of CCC00003, the second listed entry.
TEST_F(SourceLines, RefusedOrUntabbedLinesGiveNoSlot) {
  Feed(call_mode::kIdPick, {Sjis("AAA00001\t一\tm"), Sjis("AB CD\t二\tm"), "no tab here",
                            Sjis("CCC00003\t三\tn")});
  EXPECT_EQ(CaptureLines().size(), 2u);
  EXPECT_EQ(app.capture.PickCount, 2);
  EXPECT_EQ(app.capture.PickMemos, (std::vector<std::string>{"Memo1 : m\r\n", "Memo1 : n\r\n"}));
}

// Lines of 82 and 84 columns are dropped, not padded or cut to fit.
TEST_F(SourceLines, DataFileLinesMustBeExactly83Columns) {
  const std::string line = Entry("  3", "ABC12345", "ハンドル", "1996-05-12", "12:34:56", "メモ");
  ASSERT_EQ(line.size(), 83u);
  Feed(call_mode::kDataFile, {line.substr(0, 82), line + " ", line});
  EXPECT_EQ(CaptureLines(), std::vector{NotInLedger(line)});
}

}  // namespace
}  // namespace vorn::capture::testing
