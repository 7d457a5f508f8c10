/*
 * Covers the date edit below the dialog, in three stages: splitting a shown date into six parts,
 * turning the parts into a stamp of fixed width, and writing that stamp over the date of the
 * matching records. The fixed width is what allows an edit in place, since no byte after the date
 * has to move. The write tests compare the file and the ledger in memory, because both must change
 * together or not at all.
 */
#include "tools/date_edit.h"

#include <gtest/gtest.h>

#include "platform/scripted_prompter.h"
#include "support/test_support.h"

namespace vorn::tools {
namespace {

using ledger::IdRecord;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

TEST(SplitDateText, TakesTheSixPartsAsShown) {
  EXPECT_EQ(SplitDateText("1996-05-03 09:05:00"), (DateBoxes{"1996", "05", "03", "09", "05", "00"}));
  // Splitting does not judge the parts; asterisks pass through and are refused only by
  // NormaliseDate.
  EXPECT_EQ(SplitDateText("****-**-** **:**:**"), (DateBoxes{"****", "**", "**", "**", "**", "**"}));
  // Text that ends early still yields six parts, the missing ones empty.
  EXPECT_EQ(SplitDateText("1996-05"), (DateBoxes{"1996", "05", "", "", "", ""}));
}

TEST(NormaliseDate, ValidDatesGetTheStampShape) {
  struct Case {
    DateBoxes boxes;
    std::string stamp;
  };
  const Case cases[] = {
      {{"1996", "5", "3", "9", "5", "0"}, "1996-05-03 09:05:00"},
      {{"1996", "05", "03", "09", "05", "00"}, "1996-05-03 09:05:00"},
      {{" 2000", "2 ", "29", "23", "59", "59"}, "2000-02-29 23:59:59"},
      {{"96", "12", "31", "0", "0", "0"}, "1996-12-31 00:00:00"},
      {{"05", "1", "1", "0", "0", "0"}, "2005-01-01 00:00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NormaliseDate(c.boxes), c.stamp) << c.stamp;
  }
}

TEST(NormaliseDate, InvalidDatesAndTimesAreRefused) {
  const DateBoxes cases[] = {
      {"1996", "13", "3", "9", "5", "0"},   // month 13
      {"1996", "5", "32", "9", "5", "0"},   // day 32
      {"1996", "5", "3", "24", "5", "0"},   // hour 24
      {"1996", "5", "3", "9", "60", "0"},   // minute 60
      {"1996", "5", "3", "9", "5", "60"},   // second 60
      {"1997", "2", "29", "9", "5", "0"},   // no leap year
      {"1996", "0", "3", "9", "5", "0"},    // month 0
      {"****", "**", "**", "**", "**", "**"},  // blank parts as shown
      {"1996", "5", "", "9", "5", "0"},     // an empty box
      {"1996", "5-3", "1", "9", "5", "0"},  // a separator inside a box
      {"1996", "5", "3", "9", "5:0", "0"},
      {"199", "5", "3", "9", "5", "0"},     // a year of three digits
      {"1996", "5", "3", "9", "-5", "0"},
      {"1996", "5", "3", "9", "5", "0x"},
  };
  for (const auto& c : cases) {
    // The parts are printed on failure because a refused date has no stamp that could name the
    // case.
    EXPECT_EQ(NormaliseDate(c), std::nullopt) << c[0] << "-" << c[1] << "-" << c[2] << " " << c[3]
                                              << ":" << c[4] << ":" << c[5];
  }
}

// A data file of three records, two of them of the same ID, and the ledger over it.
class ApplyDateEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    records_ = {
        IdRecord::Make("ABC12345", "one", "memo one", "1", "1995-01-01 10:00:00"),
        IdRecord::Make("XYZ", "short", "memo two", "0", "    -  -     :  :  "),
        IdRecord::Make("QQQ00001", "three", "", "2", "1994-04-04 04:04:04"),
        IdRecord::Make("XYZ", "again", "", "3", "1993-03-03 03:03:03"),
    };
    std::string bytes;
    for (const auto& r : records_) bytes += r.ToBytes();
    WriteBytes(dir_ / "test.dat", bytes);
    // Loading comes after the file is written. A fatal failure here keeps the test body from
    // running on an empty ledger.
    ASSERT_EQ(ledger_.LoadLedger(prompter_), ledger::LoadResult::Loaded);
    before_ = ReadBytes(dir_ / "test.dat");
  }

  // The file as expected when record k (1-based) got the date.
  std::string WithDate(std::string bytes, int k, std::string_view date) const {
    // The date is the last field of a record. For k = 2, with records of 74 bytes and a date of
    // 19, this gives 74 + 74 - 19 = 129.
    const size_t at = static_cast<size_t>(k - 1) * ledger::kRecordSize + ledger::kRecordSize -
                      ledger::kDateWidth;
    // Old and new date have the same length, so the size stays and calls can be nested to change
    // several records.
    bytes.replace(at, date.size(), date);
    return bytes;
  }

  TempDir dir_;
  platform::ScriptedPrompter prompter_;
  // Takes its folder from dir_, which must therefore be declared before it.
  ledger::Ledger ledger_{dir_.path(), "test.dat"};
  std::vector<IdRecord> records_;
  std::string before_;
};

TEST_F(ApplyDateEditTest, WritesEveryRecordOfTheIdInPlaceAndNothingElse) {
  // The blanks around the ID are ignored in the comparison. Records 2 and 4 share this ID and both
  // get the date, whatever they held before.
  const DateEditResult result = ApplyDateEdit(ledger_, " XYZ ", {"1996", "5", "3", "9", "5", "0"});
  EXPECT_EQ(result.status, DateEditStatus::Written);
  EXPECT_EQ(result.date, "1996-05-03 09:05:00");
  EXPECT_EQ(ReadBytes(dir_ / "test.dat"),
            WithDate(WithDate(before_, 2, "1996-05-03 09:05:00"), 4, "1996-05-03 09:05:00"));
  EXPECT_EQ(ledger_.Record(2).Date(), "1996-05-03 09:05:00");
  EXPECT_EQ(ledger_.Record(4).Date(), "1996-05-03 09:05:00");
  EXPECT_EQ(ledger_.Record(1), records_[0]);
  EXPECT_EQ(ledger_.Record(3), records_[2]);
}

TEST_F(ApplyDateEditTest, OnlyThatRecordsBytesChange) {
  ASSERT_EQ(ApplyDateEdit(ledger_, "QQQ00001", {"2001", "12", "24", "18", "30", "15"}).status,
            DateEditStatus::Written);
  const std::string after = ReadBytes(dir_ / "test.dat");
  // Has to be fatal: the loop below uses the same index for both strings and would read past the
  // end if the file had grown.
  ASSERT_EQ(after.size(), before_.size());
  for (size_t i = 0; i < after.size(); ++i) {
    // The date of the third record covers bytes 203 to 221, counted from 0.
    const bool in_date = i >= 2 * 74 + 55 && i < 3 * 74;
    if (!in_date) {
      EXPECT_EQ(after[i], before_[i]) << "byte " << i;
    }
  }
  EXPECT_EQ(after.substr(2 * 74 + 55, 19), "2001-12-24 18:30:15");
}

TEST_F(ApplyDateEditTest, InvalidInputOrNoRecordWritesNothing) {
  // The ID exists, so the refusal comes from month 13 alone; the next call has a valid date and
  // fails on the ID.
  EXPECT_EQ(ApplyDateEdit(ledger_, "XYZ", {"1996", "13", "3", "9", "5", "0"}).status,
            DateEditStatus::Invalid);
  EXPECT_EQ(ApplyDateEdit(ledger_, "NOBODY", {"1996", "5", "3", "9", "5", "0"}).status,
            DateEditStatus::NoRecord);
  // The ID is compared exactly: case counts.
  EXPECT_EQ(ApplyDateEdit(ledger_, "xyz", {"1996", "5", "3", "9", "5", "0"}).status,
            DateEditStatus::NoRecord);
  // Checked once after all three calls, since a write by any of them would still show here.
  EXPECT_EQ(ReadBytes(dir_ / "test.dat"), before_);
}

TEST_F(ApplyDateEditTest, AFailedWriteIsReportedAndLeavesMemoryAsItWas) {
  // The record is already in memory, so it is found and only the write can fail.
  std::filesystem::remove(dir_ / "test.dat");
  std::filesystem::create_directory(dir_ / "test.dat");  // no file can be opened there
  const DateEditResult result = ApplyDateEdit(ledger_, "ABC12345", {"1996", "5", "3", "9", "5", "0"});
  EXPECT_EQ(result.status, DateEditStatus::WriteFailed);
  // The record is compared whole, so a date changed before the write had succeeded would be
  // noticed.
  EXPECT_EQ(ledger_.Record(1), records_[0]);
}

TEST(DateEditMessages, Texts) {
  EXPECT_EQ(messages::kInvalidDate, "入力値が不正です。\n正しい日付・時刻を入力してください。");
}

}  // namespace
}  // namespace vorn::tools
