// The change report of an update: which parts appear, in which order, with which blanks.
#include "mainwin/change_report.h"

#include <gtest/gtest.h>

#include "ledger/ledger_test_support.h"

namespace vorn::mainwin {
namespace {

using ledger::Rec;
using testing::Sjis;

// The time is passed in as text, so the date line of a report can be compared exactly.
constexpr std::string_view kNow = "2026-12-20 04:05:06";

// Keeps the strings of the window's fields alive while a test passes a view of them to
// BuildChangeReport.
struct Shown {
  std::string handle, memo;
  int group;
  std::string label;
  ShownData View() const { return {handle, memo, group, label}; }
};

// Agrees with kOld in handle, memo and group, so a test that alters one field gets the part of
// that field alone.
Shown Same() { return {Sjis("ハンドル"), Sjis("メモ"), 1, Sjis("☆")}; }
const ledger::IdRecord kOld = Rec("AAA", "ハンドル", "メモ", "1", "1996-05-03 09:05:00");

TEST(ChangeReport, NothingDifferentIsAnEmptyReport) {
  EXPECT_EQ(BuildChangeReport(kOld, Same().View(), false, kNow), "");
}

TEST(ChangeReport, WithDateOverwriteTheDateAloneHasNoBlankAfterItsCaption) {
  // With date overwrite on, the date counts as a change by itself, so the report is not empty
  // although no field differs.
  EXPECT_EQ(BuildChangeReport(kOld, Same().View(), true, kNow),
            "【旧ＤＡＴＥ】1996-05-03 09:05:00\n"
            "　　　変更後 　2026-12-20 04:05:06");
}

TEST(ChangeReport, EveryPartInOrderAndTheDateWithItsBlank) {
  // Group 0 has an empty label, so the new group's line ends right after its full-width blank.
  const Shown shown{Sjis("新しい名前"), Sjis("別のメモ"), 0, ""};
  EXPECT_EQ(BuildChangeReport(kOld, shown.View(), true, kNow),
            "【旧ハンドル】 ハンドル\n"
            "　　　変更後 　新しい名前\n"
            "【旧グループ】 ☆\n"
            "　　　変更後 　\n"
            "【旧メモ　　】 （表示省略）\n"
            "　　　変更後 　（表示省略）\n"
            "【旧ＤＡＴＥ】 1996-05-03 09:05:00\n"
            "　　　変更後 　2026-12-20 04:05:06");
}

TEST(ChangeReport, GroupZeroIsNamedNoMark) {
  const Shown shown{Sjis("ハンドル"), Sjis("メモ"), 2, Sjis("★")};
  // The stored group is a number and its mark has to be looked up; 0 has none and is written as a
  // word.
  EXPECT_EQ(BuildChangeReport(Rec("AAA", "ハンドル", "メモ", "0"), shown.View(), false, kNow),
            "【旧グループ】 無印\n"
            "　　　変更後 　★");
}

TEST(ChangeReport, AMemoChangeNeverShowsTheMemos) {
  Shown shown = Same();
  shown.memo = Sjis("秘密のメモ");
  EXPECT_EQ(BuildChangeReport(kOld, shown.View(), false, kNow),
            "【旧メモ　　】 （表示省略）\n"
            "　　　変更後 　（表示省略）");
}

TEST(ChangeReport, FieldsAreComparedTrimmed) {
  // The blanks stand after the handle and before the memo, so both ends are covered.
  const auto padded = ledger::IdRecord::Make("AAA", Sjis("ハンドル  "), Sjis("  メモ"), "1", "1996-05-03 09:05:00");
  EXPECT_EQ(BuildChangeReport(padded, Same().View(), false, kNow), "");
}

}  // namespace
}  // namespace vorn::mainwin
