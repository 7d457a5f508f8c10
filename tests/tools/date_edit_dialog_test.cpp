/*
 * Runs the date dialog on a real data file of two records and checks the whole path of an edit:
 * from the six boxes through validation to the bytes on disk, the ledger in memory and the
 * callback that tells the main window the new date. A scripted prompter records messages instead
 * of showing them. The fixture writes the file and loads the ledger before a dialog is made, and
 * keeps a copy of the bytes for comparison.
 */
#include "tools/date_edit_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/scripted_prompter.h"
#include "support/qt_window_checks.h"
#include "support/test_support.h"

namespace vorn::tools {
namespace {

using ledger::IdRecord;
using testing::ReadBytes;
using testing::WriteBytes;

class DateEditDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string bytes;
    for (const auto& r : {IdRecord::Make("FIRST001", "one", "", "1", "1995-01-01 10:00:00"),
                          IdRecord::Make("ABC", "two", "", "0", "1990-02-03 04:05:06")}) {
      // Records are joined without separators, so the second one starts right after the first, at
      // byte 74.
      bytes += r.ToBytes();
    }
    WriteBytes(dir_ / "vorn.dat", bytes);
    ASSERT_EQ(state_.ledger.Open(prompter_, platform::NoUiHooks()), ledger::LoadResult::Loaded);
    // Taken after loading, so later comparisons show only what the dialog itself changed.
    before_ = ReadBytes(dir_ / "vorn.dat");
  }

  // The shown date only fills the label and the boxes; the record to change is found by the ID.
  // The two need not agree, and some tests make use of that.
  std::unique_ptr<DateEditDialog> Make(std::string_view shown, std::string_view id) {
    auto dialog = std::make_unique<DateEditDialog>(
        state_, prompter_, shown, id, [this](const std::string& date) { shown_dates_.push_back(date); });
    dialog->show();
    return dialog;
  }
  static QLineEdit* Box(DateEditDialog& d, int i) {
    // Controls are looked up by object name with the index in brackets, so these names are part of
    // what the tests rely on.
    return d.findChild<QLineEdit*>(QString("txtMAKEDATE(%1)").arg(i));
  }
  static void Fill(DateEditDialog& d, const std::array<const char*, 6>& parts) {
    for (int i = 0; i < 6; ++i) Box(d, i)->setText(parts[static_cast<size_t>(i)]);
  }
  static void Click(DateEditDialog& d, const char* name) {
    QTest::mouseClick(d.findChild<QPushButton*>(name), Qt::LeftButton);
  }

  testing::TempDir dir_;
  text::FixedClock clock_{{}};
  // Built from dir_ and clock_, which therefore have to be declared above it.
  AppState state_{dir_.path(), clock_};
  platform::ScriptedPrompter prompter_;
  std::vector<std::string> shown_dates_;
  std::string before_;
};

TEST_F(DateEditDialogTest, TabFollowsTheLayout) {
  auto d = Make("1990-02-03 04:05:06", "ABC");
  testing::ExpectTabOrder(*d, {"txtMAKEDATE(0)", "txtMAKEDATE(1)", "txtMAKEDATE(2)", "txtMAKEDATE(3)",
                               "txtMAKEDATE(4)", "txtMAKEDATE(5)", "cmdMAKEDATE(0)", "cmdMAKEDATE(1)"});
}

TEST_F(DateEditDialogTest, ShowsTheDateAndItsParts) {
  auto d = Make("1990-02-03 04:05:06", "ABC");
  EXPECT_EQ(d->windowTitle(), "Vornbook ～DATE修正～");
  EXPECT_EQ(d->findChild<QLabel*>("pnlMAKEDATE")->text(), "1990-02-03 04:05:06");
  EXPECT_EQ(d->findChild<QLabel*>("labMAKEDATE1")->text(), "登録データ");
  EXPECT_EQ(d->findChild<QLabel*>("labMAKEDATE2")->text(), "データ修正");
  const char* parts[] = {"1990", "02", "03", "04", "05", "06"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Box(*d, i)->text(), parts[i]);
  const char* separators[] = {"-", "-", ":", ":"};
  // The separator labels are numbered from 2, hence the shift: label 4 is compared with
  // separators[2], a colon.
  for (int i = 2; i <= 5; ++i) {
    EXPECT_EQ(d->findChild<QLabel*>(QString("labMAKEDATE(%1)").arg(i))->text(), separators[i - 2]);
  }
  EXPECT_EQ(d->findChild<QPushButton*>("cmdMAKEDATE(0)")->text(), "OK");
  EXPECT_EQ(d->findChild<QPushButton*>("cmdMAKEDATE(1)")->text(), "ｷｬﾝｾﾙ");
}

TEST_F(DateEditDialogTest, TheYearTypedAtOpenReplacesTheShownYear) {
  auto d = Make("1990-02-03 04:05:06", "ABC");
  // Typed without clearing the box first. The result is 1996 only if the old year is selected at
  // opening, so that the first key replaces it.
  QTest::keyClicks(Box(*d, 0), "1996");
  Click(*d, "cmdMAKEDATE(0)");
  EXPECT_EQ(shown_dates_, (std::vector<std::string>{"1996-02-03 04:05:06"}));
}

TEST_F(DateEditDialogTest, OkStoresTheNormalisedDateInPlaceAndTellsTheMainWindow) {
  // The blank after ABC must not keep the record from being found, and the asterisks of an unknown
  // date must not matter once the boxes are filled.
  auto d = Make("****-**-** **:**:**", "ABC ");
  Fill(*d, {"1996", "5", "3", "9", "5", "0"});
  Click(*d, "cmdMAKEDATE(0)");
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(shown_dates_, (std::vector<std::string>{"1996-05-03 09:05:00"}));
  std::string expected = before_;
  // The second record starts at byte 74 and its date at offset 55 within it, so the 19 characters
  // from byte 129 to 147 are replaced. Comparing the whole file also proves that nothing else
  // moved.
  expected.replace(74 + 55, 19, "1996-05-03 09:05:00");
  EXPECT_EQ(ReadBytes(dir_ / "vorn.dat"), expected);
  EXPECT_EQ(state_.ledger.Record(2).Date(), "1996-05-03 09:05:00");
  EXPECT_TRUE(prompter_.boxes().empty());
}

TEST_F(DateEditDialogTest, InvalidValuesAreRefusedAndKept) {
  auto d = Make("1990-02-03 04:05:06", "ABC");
  // Each case has a single part out of range: month 13, day 32, hour 24 and minute 60. The rest is
  // valid, so that part alone causes the refusal.
  const std::array<const char*, 6> cases[] = {
      {"1996", "13", "3", "9", "5", "0"},
      {"1996", "5", "32", "9", "5", "0"},
      {"1996", "5", "3", "24", "5", "0"},
      {"1996", "5", "3", "9", "60", "0"},
  };
  for (const auto& parts : cases) {
    // Drops the message of the previous round, otherwise the list below would grow with each case.
    prompter_.Clear();
    Fill(*d, parts);
    Click(*d, "cmdMAKEDATE(0)");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(prompter_.MessageTexts(),
              (std::vector<std::string>{"入力値が不正です。\n正しい日付・時刻を入力してください。"}));
    EXPECT_EQ(prompter_.boxes()[0].icon, platform::Icon::Warning);
    // The entries stay exactly as typed, "5" and not "05", so the user can correct the one wrong
    // part.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Box(*d, i)->text(), parts[static_cast<size_t>(i)]);
  }
  EXPECT_EQ(ReadBytes(dir_ / "vorn.dat"), before_);
  EXPECT_TRUE(shown_dates_.empty());
}

TEST_F(DateEditDialogTest, NoMatchingRecordWritesNothingAndStays) {
  auto d = Make("1990-02-03 04:05:06", "NOBODY");
  Fill(*d, {"1996", "5", "3", "9", "5", "0"});
  Click(*d, "cmdMAKEDATE(0)");
  EXPECT_TRUE(d->isVisible());
  // An unknown ID is passed over without a message; the open dialog is the only sign that nothing
  // was stored.
  EXPECT_TRUE(prompter_.boxes().empty());
  EXPECT_EQ(ReadBytes(dir_ / "vorn.dat"), before_);
  EXPECT_TRUE(shown_dates_.empty());
}

TEST_F(DateEditDialogTest, AFailedWriteIsReportedAndTheDialogStays) {
  auto d = Make("1990-02-03 04:05:06", "ABC");
  std::filesystem::remove(dir_ / "vorn.dat");
  // A directory under the file's name makes opening it for writing fail. The ledger was loaded
  // earlier, so the record is still found and the failure comes from the write alone.
  std::filesystem::create_directory(dir_ / "vorn.dat");
  Fill(*d, {"1996", "5", "3", "9", "5", "0"});
  Click(*d, "cmdMAKEDATE(0)");
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(prompter_.MessageTexts(), (std::vector<std::string>{"vorn.dat に書き込めませんでした。"}));
  // Memory must keep the old date, or it would disagree with what is on disk.
  EXPECT_EQ(state_.ledger.Record(2).Date(), "1990-02-03 04:05:06");
  EXPECT_TRUE(shown_dates_.empty());
}

TEST_F(DateEditDialogTest, CancelChangesNothing) {
  auto d = Make("1990-02-03 04:05:06", "ABC");
  Fill(*d, {"1996", "5", "3", "9", "5", "0"});
  Click(*d, "cmdMAKEDATE(1)");
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(d->result(), QDialog::Rejected);
  EXPECT_EQ(ReadBytes(dir_ / "vorn.dat"), before_);
}

TEST_F(DateEditDialogTest, TopmostWithTopWindowOnAndCentred) {
  // A function that makes the dialog is passed instead of a finished one, so the helper decides
  // when it is built.
  testing::ExpectTopmostOnlyWhenAskedAndCentred(
      state_.options.TopWindowOn, [this] { return Make("1990-02-03 04:05:06", "ABC"); });
}

}  // namespace
}  // namespace vorn::tools
