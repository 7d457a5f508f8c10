/*
 * Checks the search behind the dialog without opening a window: ConfirmKeywordSearch gets an
 * option, the typed text and a prompter, and its result says whether the dialog may close. It
 * trims the text, counts the matching records, asks about the count, and leaves the kind, text and
 * count in state.list, from which SelectRecords can then pick the records.
 */
#include "lists/keyword_search.h"

#include <gtest/gtest.h>

#include "data_list_test_support.h"
#include "ledger/record_selection.h"

namespace vorn::lists {
namespace {

using ledger::Rec;
using platform::Answer;
using testing::Sjis;

// Option indexes as the dialog numbers its fields; 0 for the ID and 3 for the date are written as
// plain numbers below.
constexpr int kHandle = 1;
constexpr int kMemo = 2;

class KeywordSearchTest : public ::testing::Test, protected ListFixture {
 protected:
  bool Ok(int option, const std::string& typed_utf8) {
    return ConfirmKeywordSearch(state, option, Sjis(typed_utf8), prompter, platform::NoUiHooks());
  }
};

TEST_F(KeywordSearchTest, TheCountIsAskedAboutAndTheTextTrimmed) {
  Load({Rec("A", "Taro Yamada"), Rec("B", "taro"), Rec("C", "Taro")});
  prompter.QueueAnswers({Answer::Ok});
  EXPECT_TRUE(Ok(kHandle, "  Taro "));
  EXPECT_EQ(prompter.MessageTexts(),
            std::vector<std::string>{"「Taro」が含まれているデータは 2 件です。\nリストアップしますか？"});
  EXPECT_EQ(prompter.boxes()[0].buttons, platform::Buttons::OkCancel);
  EXPECT_EQ(prompter.boxes()[0].icon, platform::Icon::Question);
  EXPECT_EQ(state.list.ListKind, ledger::kListHandleHits);
  EXPECT_EQ(state.list.SearchText, "Taro");
  EXPECT_EQ(state.list.SearchHitCount, 2);
}

TEST_F(KeywordSearchTest, CaseAndInnerBlanksCount) {
  Load({Rec("A", "Taro Yamada"), Rec("B", "taro"), Rec("C", "", "ab cd")});
  // Upper and lower case differ, so record B alone matches.
  EXPECT_EQ(CountSearchHits(state.ledger, ledger::kListHandleHits, "taro"), 1);
  EXPECT_EQ(CountSearchHits(state.ledger, ledger::kListHandleHits, "o Y"), 1);
  EXPECT_EQ(CountSearchHits(state.ledger, ledger::kListMemoHits, "bc"), 0);
  EXPECT_EQ(CountSearchHits(state.ledger, ledger::kListMemoHits, "b c"), 1);
}

TEST_F(KeywordSearchTest, TheCountTakesNoHalfCharacter) {
  // In CP932 ア is the bytes 83 41, and 41 alone is the letter A. A match has to start at a
  // character, so D does not count and the hits are B and E.
  Load({Rec("A", "hb1"), Rec("B", "hA2"), Rec("C", "ha3"), Rec("D", "アイ"), Rec("E", "hA0")});
  prompter.QueueAnswers({Answer::Ok});
  EXPECT_TRUE(Ok(kHandle, "A"));
  EXPECT_EQ(prompter.MessageTexts(),
            std::vector<std::string>{"「A」が含まれているデータは 2 件です。\nリストアップしますか？"});
}

TEST_F(KeywordSearchTest, AnEmptyTextFindsTheRecordsWhoseFieldIsNotBlank) {
  Load({Rec("A", "han"), Rec("B"), Rec("C", "x")});
  prompter.QueueAnswers({Answer::Ok});
  // Three blanks are trimmed to an empty text. A plain substring search would find that in all
  // three records, but B with its blank handle is left out. The selected positions 1 and 3 count
  // from one.
  EXPECT_TRUE(Ok(kHandle, "   "));
  EXPECT_EQ(state.list.SearchHitCount, 2);
  EXPECT_EQ(prompter.MessageTexts()[0], "「」が含まれているデータは 2 件です。\nリストアップしますか？");
  EXPECT_EQ(ledger::SelectRecords(state.ledger, state.list.ListKind, state.list.SearchText),
            (std::vector<int>{1, 3}));
}

TEST_F(KeywordSearchTest, From2000HitsTheLongQuestionAndTheCountCutTo1999) {
  const std::string long_tail =
      " 件ですが、仕様により、1999件までしかリストアップされません。\n"
      "（ただし、印刷をする場合は、画面表示と関係なく、2000件以上の印刷が可能です。）\n"
      "リストアップしますか？";
  struct Case {
    int hits;
    std::string question;
    int count;
  };
  // 1999 is the last count with the short question. From 2000 on the question names the true
  // number while SearchHitCount is held at 1999.
  for (const Case& c : {Case{1999, "「ID」が含まれているデータは 1999 件です。\nリストアップしますか？", 1999},
                        Case{2000, "「ID」が含まれているデータは 2000" + long_tail, 1999},
                        Case{2500, "「ID」が含まれているデータは 2500" + long_tail, 1999}}) {
    SCOPED_TRACE(c.hits);
    Load(Numbered(c.hits));
    prompter.Clear();
    prompter.QueueAnswers({Answer::Ok});
    EXPECT_TRUE(Ok(0, "ID"));
    EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>{c.question});
    EXPECT_EQ(state.list.SearchHitCount, c.count);
    EXPECT_EQ(state.list.ListKind, ledger::kListIdHits);
  }
}

TEST_F(KeywordSearchTest, CancelAtTheQuestionStaysAndTheNextOkCountsFromZero) {
  Load({Rec("A", "", "memo"), Rec("B", "", "memo")});
  prompter.QueueAnswers({Answer::Cancel});
  EXPECT_FALSE(Ok(kMemo, "memo"));
  EXPECT_EQ(state.list.SearchHitCount, 2);
  prompter.QueueAnswers({Answer::Ok});
  EXPECT_TRUE(Ok(kMemo, "memo"));
  // Still 2, not 4: the count left by the cancelled question is not added to.
  EXPECT_EQ(state.list.SearchHitCount, 2);
  EXPECT_EQ(state.list.ListKind, ledger::kListMemoHits);
}

TEST_F(KeywordSearchTest, AnEmptyLedgerAndNoHitKeepTheDialogOpen) {
  Load({});
  EXPECT_FALSE(Ok(kHandle, "x"));
  Load({Rec("A", "han")});
  EXPECT_FALSE(Ok(3, "2001"));
  EXPECT_EQ(prompter.MessageTexts(),
            (std::vector<std::string>{"vorn.dat にデータが存在しません。",
                                      "「2001」が含まれているデータは存在しません。"}));
  EXPECT_EQ(prompter.boxes()[1].icon, platform::Icon::Warning);
  EXPECT_EQ(state.list.SearchHitCount, 0);
  // The kind is already that of the date search although nothing was found; the count of 0 is what
  // tells that there is no list.
  EXPECT_EQ(state.list.ListKind, ledger::kListDateHits);
}

}  // namespace
}  // namespace vorn::lists
