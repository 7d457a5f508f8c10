/*
 * Fills an in-memory ledger with a few records and checks which of them SelectRecords lists for
 * each kind of view, and in what order. The results are record numbers counted from 1 in the order
 * of adding. The cases cover sorting by first byte, group digits, searches in Shift_JIS text,
 * blank fields and a limit on the records taking part.
 */
#include "ledger/record_selection.h"

#include <gtest/gtest.h>

#include "ledger_test_support.h"

namespace vorn::ledger {
namespace {

using ledger::Rec;

class RecordSelection : public ::testing::Test {
 protected:
  void Add(const ledger::IdRecord& record) { ledger_.AppendInMemory(record); }
  // `kind` is either a group's digit or one of the kList constants. The default for `taking_part`
  // is large enough to leave no record out.
  std::vector<int> Select(int kind, std::string_view text = "",
                          int taking_part = std::numeric_limits<int>::max()) {
    return SelectRecords(ledger_, kind, text, taking_part);
  }

  testing::TempDir dir_;
  // Declared after dir_ because it is built from that directory's path.
  ledger::Ledger ledger_{dir_.path(), "vorn.dat"};
};

TEST_F(RecordSelection, SortedViewGroupsByFirstByteInRegistrationOrder) {
  for (const char* id : {"b1", "A2", "a3", "B4", "A0"}) Add(Rec(id));
  // Capitals come first: A2 and A0 (2, 5), then B4, a3 and b1. A2 stays ahead of A0 because the
  // second byte is not compared.
  EXPECT_EQ(Select(kListSorted), (std::vector<int>{2, 5, 4, 3, 1}));
  EXPECT_EQ(Select(kListAll), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(RecordSelection, SortedViewPutsBytesOutsideTheRangesLastInRegistrationOrder) {
  // The literal is split because "\x7FA" would be read as one longer hex escape.
  Add(Rec("\x7F" "A"));  // DEL
  Add(Rec("Z"));
  Add(Rec(testing::Sjis("ｱ")));  // half-width katakana, 0xB1
  Add(Rec("\xA0" "B"));
  Add(Rec(testing::Sjis("あ")));  // lead byte 0x82
  EXPECT_EQ(Select(kListSorted), (std::vector<int>{2, 3, 1, 4, 5}));
}

TEST_F(RecordSelection, OnlyTheRecordsTakingPartAreSorted) {
  for (const char* id : {"c", "b", "a"}) Add(Rec(id));
  // The limit is applied before sorting: c and b take part, and the a in third place stays out
  // although it would sort first.
  EXPECT_EQ(Select(kListSorted, "", 2), (std::vector<int>{2, 1}));
  EXPECT_EQ(Select(kListAll, "", 2), (std::vector<int>{1, 2}));
}

TEST_F(RecordSelection, GroupTakesItsDigitOnly) {
  Add(Rec("a", "", "", "3"));
  Add(Rec("b", "", "", "0"));
  Add(Rec("c", "", "", "3"));
  EXPECT_EQ(Select(3), (std::vector<int>{1, 3}));
  EXPECT_TRUE(Select(9).empty());
}

TEST_F(RecordSelection, SearchIsExactCaseSensitiveAndKeepsInnerBlanks) {
  Add(Rec("PCA00001", "Taro Yamada", "memo"));
  Add(Rec("PCA00002", "taro", ""));
  Add(Rec("PCA00003", "", "ab cd"));
  EXPECT_EQ(Select(kListHandleHits, "Taro"), std::vector<int>{1});
  EXPECT_EQ(Select(kListHandleHits, "o Y"), std::vector<int>{1});
  EXPECT_EQ(Select(kListMemoHits, "b c"), std::vector<int>{3});
  EXPECT_EQ(Select(kListIdHits, "0000"), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Select(kListDateHits, "1996-05"), (std::vector<int>{1, 2, 3}));
}

// Every view that searches (the list, the count, printing, export) takes a hit only where a
// character of the field starts: "A" is the trail byte of "ア" (83 41).
TEST_F(RecordSelection, SearchMatchesWholeCharactersOnly) {
  for (const char* handle : {"hb1", "hA2", "ha3", "アイ", "hA0"}) Add(Rec("x", handle));
  Add(Rec("y", "", "会議室"));  // 89 EF 8B 63 8E BA
  Add(Rec(testing::Sjis("ＩＤ")));  // 82 68 82 63
  struct Case {
    int kind;
    std::string text;
    std::vector<int> hits;
  } cases[] = {
      {kListHandleHits, "A", {2, 5}},
      {kListHandleHits, testing::Sjis("イ"), {4}},
      {kListMemoHits, "c", {}},
      {kListMemoHits, testing::Sjis("議室"), {6}},
      {kListIdHits, "c", {}},
      {kListIdHits, "h", {}},
      {kListIdHits, testing::Sjis("Ｄ"), {7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Select(c.kind, c.text), c.hits);
  }
}

// The list and the printout must agree: an empty text is not "every record" but every record
// whose field holds something.
TEST_F(RecordSelection, EmptySearchTextTakesTheRecordsWhoseFieldIsNotBlank) {
  Add(Rec("A", "han", ""));
  Add(Rec("B", "", "memo"));
  EXPECT_EQ(Select(kListHandleHits, ""), std::vector<int>{1});
  EXPECT_EQ(Select(kListMemoHits, ""), std::vector<int>{2});
}

TEST_F(RecordSelection, NothingForKindsThatListNothing) {
  Add(Rec("A"));
  EXPECT_TRUE(Select(kListNothing).empty());
  EXPECT_TRUE(Select(kListSearchRequested).empty());
}

}  // namespace
}  // namespace vorn::ledger
