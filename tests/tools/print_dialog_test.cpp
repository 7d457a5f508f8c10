/*
 * Works the print dialog as a user would, with clicks and keys, and reads back what it printed.
 * Questions go to a ScriptedPrompter, which takes its answers from a queue and records the boxes,
 * so answers must be queued before the click that needs them. Pages go through a real QPrinter
 * into a PDF in a temporary directory, where words and positions are checked. Qt's own modal
 * windows, the preview and the file chooser, are handled by a timer set before the click.
 */
#include "tools/print_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>


#include "../ledger/ledger_test_support.h"
#include "platform/qt_resources.h"
#include "platform/scripted_prompter.h"
#include "support/failing_device.h"
#include "support/pdf_reading.h"
#include "support/qt_window_checks.h"

namespace vorn::tools {
namespace {

using platform::Answer;
using testing::PdfLine;
using testing::PdfLineNumbers;
using testing::PdfPageCount;
using testing::ReadBytes;
using testing::WriteBytes;

// Holds all that the dialog borrows: state, prompter, printer and the list of help contexts. They
// are members so that they outlive the dialogs made in the tests. The order of declaration counts,
// since state_ is built from dir_ and clock_, and pdf_ from dir_.
class PrintDialogTest : public ::testing::Test {
 protected:
  // Writes n records to disk and loads them into state_. The last field runs 1 to 9 and then 0,
  // which spreads the records evenly over ten groups. Record 1 is PCA10001, so an ID tells its
  // record number.
  void Ledger(int n) {
    std::vector<ledger::IdRecord> records;
    for (int i = 1; i <= n; ++i) {
      records.push_back(ledger::Rec("PCA" + std::to_string(10000 + i), "handle" + std::to_string(i),
                                    "memo" + std::to_string(i), std::to_string(i % 10)));
    }
    WriteBytes(dir_ / "vorn.dat", ledger::Bytes(records));
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(state_.ledger.Open(prompter_, platform::NoUiHooks()), ledger::LoadResult::Loaded);
  }
  // Opens a dialog on the shared printer, set up to write an A4 PDF to pdf_. Tests that need
  // certain settings write VORN_E.INI before calling this, and a test that wants another output
  // changes printer_ afterwards, because each call sets the file name again.
  std::unique_ptr<PrintDialog> Make() {
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(QString::fromStdString(pdf_.string()));
    printer_.setPageSize(QPageSize(QPageSize::A4));
    auto dialog = std::make_unique<PrintDialog>(
        state_, prompter_, [this](int context) { help_.push_back(context); }, nullptr, &printer_);
    dialog->show();
    return dialog;
  }
  // Gives the settings file as UTF-8, so that it can be compared with the literals in this source.
  std::string Settings() const { return testing::Utf8(ReadBytes(dir_ / "VORN_E.INI")); }

  testing::TempDir dir_;
  text::FixedClock clock_{{}};
  AppState state_{dir_.path(), clock_};
  platform::ScriptedPrompter prompter_;
  QPrinter printer_{QPrinter::HighResolution};
  std::filesystem::path pdf_ = dir_ / "list.pdf";
  std::vector<int> help_;
};

TEST_F(PrintDialogTest, TabFollowsTheLayout) {
  // cmdPFOK(0) is OK and cmdPFOK(1) is cancel; both come last in the order.
  auto d = Make();
  testing::ExpectTabOrder(*d, {"txtPAGE", "chkPMEMO", "chkPDATE", "cmdPRINT1ST", "cmdPRINTFONT",
                               "cmdPRINTERSET", "cmdPHELP", "cmdPREVIEW", "cmdPFOK(0)", "cmdPFOK(1)"});
}

TEST_F(PrintDialogTest, OpensFromThePrintSettings) {
  // DateOption is left out on purpose: the date box must then open ticked, while MemoOption=0
  // clears the memo box.
  WriteBytes(dir_ / "VORN_E.INI",
             testing::Sjis("[Print]\r\nPage=30\r\nFontName=ＭＳ 明朝\r\nFontSize=10.5\r\n"
                           "MemoOption=0\r\n"));
  auto d = Make();
  EXPECT_EQ(d->windowTitle(), "Vornbook ～リスト印刷～");
  EXPECT_EQ(testing::Child<QLabel>(*d, "labFONTNAME")->text(), "ＭＳ 明朝");
  EXPECT_EQ(testing::Child<QLabel>(*d, "labFONTSIZE")->text(), "10.5");
  EXPECT_EQ(testing::Child<QLineEdit>(*d, "txtPAGE")->text(), "30");
  EXPECT_FALSE(testing::Child<QCheckBox>(*d, "chkPMEMO")->isChecked());
  EXPECT_TRUE(testing::Child<QCheckBox>(*d, "chkPDATE")->isChecked());
  const std::pair<const char*, const char*> captions[] = {
      {"labFONTNAMETILE", "ﾌｫﾝﾄ名"}, {"labPFSIZET", "ｻｲｽﾞ"}, {"labPAGEN", "改頁"}};
  for (const auto& [name, text] : captions) EXPECT_EQ(testing::Child<QLabel>(*d, name)->text(), text);
  const std::pair<const char*, const char*> buttons[] = {
      {"cmdPFOK(0)", "OK"},           {"cmdPFOK(1)", "ｷｬﾝｾﾙ"},         {"cmdPRINT1ST", "初期値"},
      {"cmdPRINTFONT", "ﾌｫﾝﾄ設定"}, {"cmdPRINTERSET", "ﾌﾟﾘﾝﾀ設定"}, {"cmdPREVIEW", "ﾌﾟﾚﾋﾞｭｰ"}};
  for (const auto& [name, text] : buttons) EXPECT_EQ(testing::Child<QPushButton>(*d, name)->text(), text);
  EXPECT_TRUE(prompter_.boxes().empty());
}

TEST_F(PrintDialogTest, DefaultsFontPrinterSetUpAndHelp) {
  WriteBytes(dir_ / "VORN_E.INI", "[Print]\r\nPage=30\r\nMemoOption=0\r\nDateOption=0\r\n");
  // Kept to show at the end that neither the font choice nor the defaults button touched the file.
  const std::string before = ReadBytes(dir_ / "VORN_E.INI");
  auto d = Make();

  platform::FontChoice chosen;
  chosen.family = "IPAMincho";
  chosen.point_size = 12;
  chosen.bold = true;
  // The click runs the whole font question before it returns, so the choice has to be waiting in
  // the queue.
  prompter_.Queue(chosen);
  testing::ClickButton(*d, "cmdPRINTFONT");
  ASSERT_EQ(prompter_.boxes().size(), 1u);
  EXPECT_EQ(prompter_.boxes()[0].text, "System");  // preset to the current name
  EXPECT_EQ(testing::Child<QLabel>(*d, "labFONTNAME")->text(), "IPAMincho");
  EXPECT_EQ(testing::Child<QLabel>(*d, "labFONTNAME")->font().family(), "IPAMincho");
  EXPECT_TRUE(testing::Child<QLabel>(*d, "labFONTNAME")->font().bold());
  EXPECT_EQ(testing::Child<QLabel>(*d, "labFONTSIZE")->text(), "12");
  // Bold has no text of its own in the labels; it is carried in the form's font and shown by the
  // font of the name label.
  EXPECT_TRUE(d->Form().font.bold);

  prompter_.Queue(std::monostate{});  // cancelled: nothing changes
  testing::ClickButton(*d, "cmdPRINTFONT");
  EXPECT_EQ(testing::Child<QLabel>(*d, "labFONTNAME")->text(), "IPAMincho");

  // False stands for a printer set-up that was not confirmed; the dialog must stay open after it.
  prompter_.Queue(false);
  testing::ClickButton(*d, "cmdPRINTERSET");
  EXPECT_EQ(prompter_.boxes().back().kind, platform::RecordedBox::Kind::Printer);
  EXPECT_TRUE(d->isVisible());

  // The file holds 30 lines and both options off, so 45 and two ticks can only come from the
  // built-in defaults. Bold from the earlier choice must go as well.
  testing::ClickButton(*d, "cmdPRINT1ST");
  EXPECT_EQ(testing::Child<QLabel>(*d, "labFONTNAME")->text(), "System");
  EXPECT_EQ(testing::Child<QLabel>(*d, "labFONTSIZE")->text(), "9");
  EXPECT_EQ(testing::Child<QLineEdit>(*d, "txtPAGE")->text(), "45");
  EXPECT_TRUE(testing::Child<QCheckBox>(*d, "chkPMEMO")->isChecked());
  EXPECT_TRUE(testing::Child<QCheckBox>(*d, "chkPDATE")->isChecked());
  EXPECT_FALSE(d->Form().font.bold);
  EXPECT_EQ(ReadBytes(dir_ / "VORN_E.INI"), before);  // the defaults are not stored

  testing::ClickButton(*d, "cmdPHELP");
  // The number arrives through the callback that Make passes in, so no help window opens here.
  EXPECT_EQ(help_, std::vector<int>{82000});
  // The page says how a character cell is measured.
  platform::InitResources();
  // A path starting with ":/" is looked up in Qt's resources, not on disk, which is why they are
  // set up first.
  QFile page(":/help/context-82000.html");
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains("半角数字「0」の幅"));
  // The font and printer boxes were recorded too, but MessageTexts leaves them out: no message was
  // shown.
  EXPECT_EQ(prompter_.MessageTexts(), std::vector<std::string>{});
}

// The check runs on every change of the text, not on OK: a refused change brings one message and
// the box goes back to 45.
TEST_F(PrintDialogTest, ThePageBoxRefusesWhatIsNoNumberOfOneOrMoreAtOnce) {
  auto d = Make();
  QLineEdit* page = testing::Child<QLineEdit>(*d, "txtPAGE");
  const std::pair<const char*, const char*> typed[] = {
      {"0", "１以上の数値を入力してください"}, {"x", "１以上の数値を入力してください"}};
  for (const auto& [keys, message] : typed) {
    prompter_.Clear();
    page->setFocus();
    // With the old text selected the key replaces it, so the box holds just "0" or "x"; otherwise
    // the key would be added to 45.
    page->selectAll();
    QTest::keyClicks(page, keys);
    EXPECT_EQ(prompter_.MessageTexts(), std::vector<std::string>{message}) << keys;
    EXPECT_EQ(page->text(), "45");
  }
  // A leading zero typed before the number.
  prompter_.Clear();
  // Typed at the front, the key makes "045", which is refused although its value would be 45.
  page->setCursorPosition(0);
  QTest::keyClicks(page, "0");
  EXPECT_EQ(prompter_.MessageTexts(), std::vector<std::string>{"１以上の数値を入力してください"});
  EXPECT_EQ(page->text(), "45");

  prompter_.Clear();
  // Emptying the box is a case of its own, with a different message, but it too brings 45 back.
  page->clear();
  EXPECT_EQ(prompter_.MessageTexts(), std::vector<std::string>{"数値は必ず入力してください"});
  EXPECT_EQ(prompter_.boxes()[0].icon, platform::Icon::Warning);
  EXPECT_EQ(page->text(), "45");
}

TEST_F(PrintDialogTest, OkAsksPrintsTheViewWritesTheSettingsAndCloses) {
  Ledger(100);
  auto d = Make();
  // First round: the question is answered with cancel, so neither the PDF nor the settings file
  // may come into being and the dialog stays open.
  prompter_.QueueAnswers({Answer::Cancel});
  testing::ClickButton(*d, "cmdPFOK(0)");
  EXPECT_EQ(prompter_.boxes()[0].text, "印刷を開始します。よろしいですか？");
  EXPECT_EQ(prompter_.boxes()[0].icon, platform::Icon::Question);
  EXPECT_EQ(prompter_.boxes()[0].buttons, platform::Buttons::OkCancel);
  EXPECT_TRUE(d->isVisible());
  EXPECT_FALSE(std::filesystem::exists(pdf_));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "VORN_E.INI"));

  prompter_.QueueAnswers({Answer::Ok});
  testing::ClickButton(*d, "cmdPFOK(0)");
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(d->result(), QDialog::Accepted);
  // No settings existed before, so these are the defaults as OK stores them; a ticked option is
  // written as -1.
  EXPECT_EQ(Settings(),
            "[Print]\r\nPage=45\r\nFontName=System\r\nFontSize=9\r\nMemoOption=-1\r\n"
            "DateOption=-1\r\n");
  ASSERT_EQ(PdfPageCount(pdf_), 3);
  // 100 records at 45 a page give 45, 45 and 10 lines, and the numbers run on from page to page.
  const std::vector<std::pair<int, int>> ranges = {{1, 45}, {46, 90}, {91, 100}};
  for (int p = 1; p <= 3; ++p) {
    std::vector<int> expected;
    for (int n = ranges[p - 1].first; n <= ranges[p - 1].second; ++n) expected.push_back(n);
    EXPECT_EQ(PdfLineNumbers(pdf_, p), expected) << p;
  }
  // The origin: 20 mm from the left and 10 mm from the top of the paper.
  const auto line = PdfLine(pdf_, 1, 1);
  ASSERT_GE(line.size(), 2u);
  // The number stands in column 5 and the ID in column 11, so the distance between them is six
  // cells. Columns count from 1, which puts column 5 four cells right of the margin. PDF positions
  // are in points, 72 to the inch: 20 mm is about 56.7 and 10 mm about 28.3.
  const double cell = (line[1].x - line[0].x) / 6;
  EXPECT_NEAR(line[0].x, 20 / 25.4 * 72 + 4 * cell, 0.5);
  EXPECT_NEAR(line[0].y, 10 / 25.4 * 72, 1.5);
}

TEST_F(PrintDialogTest, TheOptionsDecideTheColumns) {
  Ledger(3);
  struct Case {
    bool memo, date;
    std::vector<std::string> words;
    std::vector<int> columns;
  };
  // Both rows leave the date off, so the memo, when printed, moves up to column 47.
  const Case cases[] = {
      {false, false, {"1", "PCA10001", "☆", "handle1"}, {5, 11, 22, 25}},
      {true, false, {"1", "PCA10001", "☆", "handle1", "memo1"}, {5, 11, 22, 25, 47}},
  };
  for (const Case& c : cases) {
    prompter_.Clear();
    // OK closes the dialog, so each case needs a new one. Both boxes are set by hand because the
    // OK before has stored its own options, and the new dialog opens with those.
    auto d = Make();
    testing::Child<QCheckBox>(*d, "chkPMEMO")->setChecked(c.memo);
    testing::Child<QCheckBox>(*d, "chkPDATE")->setChecked(c.date);
    prompter_.QueueAnswers({Answer::Ok});
    testing::ClickButton(*d, "cmdPFOK(0)");
    const auto line = PdfLine(pdf_, 1, 1);
    // The sizes must agree before the loop below uses k on both lists.
    ASSERT_EQ(line.size(), c.words.size()) << c.memo;
    const double cell = (line[1].x - line[0].x) / 6;
    for (size_t k = 0; k < line.size(); ++k) {
      EXPECT_EQ(line[k].text, c.words[k]);
      // Positions are taken from the first word, which stands in column 5, hence the 5 taken off;
      // the margin drops out of the sum.
      EXPECT_NEAR((line[k].x - line[0].x) / cell, c.columns[k] - 5, 0.05) << c.words[k];
    }
  }
}

TEST_F(PrintDialogTest, TheWholeViewPrintsBeyondTheListLimit) {
  Ledger(2500);
  state_.list.ListKind = 0;
  auto d = Make();
  prompter_.QueueAnswers({Answer::Ok});
  testing::ClickButton(*d, "cmdPFOK(0)");
  // 55 full pages hold 2475 records, and page 56 takes the remaining 25, numbers 2476 to 2500.
  ASSERT_EQ(PdfPageCount(pdf_), 56);
  std::vector<int> last;
  for (int n = 2476; n <= 2500; ++n) last.push_back(n);
  EXPECT_EQ(PdfLineNumbers(pdf_, 56), last);

  // One group of the view.
  state_.list.ListKind = 3;
  auto group = Make();
  prompter_.QueueAnswers({Answer::Ok});
  testing::ClickButton(*group, "cmdPFOK(0)");
  // Every tenth record belongs to group 3: five pages of 45 make 225, and the last 25 need a
  // sixth.
  EXPECT_EQ(PdfPageCount(pdf_), 6);  // 250 records
  // Record 13 is the second of the group and so on its first page, while record 1 belongs to group
  // 1 and must be missing.
  EXPECT_NE(testing::PdfText(pdf_, 1).find("PCA10013"), std::string::npos);
  EXPECT_EQ(testing::PdfText(pdf_, 1).find("PCA10001"), std::string::npos);
}

TEST_F(PrintDialogTest, ThePreviewShowsThePagesAndPrintsNothing) {
  Ledger(100);
  auto d = Make();
  // Starts at a value no page count can have, so a callback that never ran would be noticed.
  int pages = -1;
  // The click does not return while the modal preview is open. The timer therefore has to be set
  // first; it fires inside the preview's own event loop, counts the pages and closes the window,
  // which lets the click finish.
  QTimer::singleShot(0, [&] {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    // A failed ASSERT in here leaves only the lambda, not the test.
    ASSERT_NE(preview, nullptr);
    pages = preview->findChild<QPrintPreviewWidget*>()->pageCount();
    preview->reject();
  });
  testing::ClickButton(*d, "cmdPREVIEW");
  EXPECT_EQ(pages, 3);
  EXPECT_TRUE(d->isVisible());
  EXPECT_TRUE(prompter_.boxes().empty());
  EXPECT_FALSE(std::filesystem::exists(pdf_));
}

// Without a print system Qt's printer writes PDF but names no file: the user is asked for one
// rather than told the print failed.
TEST_F(PrintDialogTest, APrinterWithNowhereToPrintAsksForTheFile) {
  Ledger(10);
  auto d = Make();
  // This has to follow Make, which sets the file name.
  printer_.setOutputFileName({});
  bool asked = false;
  // As with the preview, the chooser blocks the click, so the timer must be waiting before it
  // opens.
  QTimer::singleShot(0, [&] {
    auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(chooser, nullptr);
    asked = true;
    chooser->selectFile(QString::fromStdString(pdf_.string()));
    // accept is protected in QFileDialog but public in QDialog; the call is virtual, so the
    // chooser's own version still runs.
    static_cast<QDialog*>(chooser)->accept();
  });
  prompter_.QueueAnswers({Answer::Ok});
  testing::ClickButton(*d, "cmdPFOK(0)");
  EXPECT_TRUE(asked);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(PdfPageCount(pdf_), 1);
}

// A PDF file is written as an export is: through a link, and whole or not at all.
TEST_F(PrintDialogTest, APdfFileIsWrittenThroughALinkAndAFailedWriteLeavesTheOldOne) {
  Ledger(10);
  std::filesystem::create_directory(dir_ / "sync");
  // The target is relative and is resolved from the directory that holds the link, so pdf_ leads
  // to sync/list.pdf.
  std::filesystem::create_symlink("sync/list.pdf", pdf_);
  int failed_prints = 0;
  testing::ForEveryFailingOperation([&](int k) {
    // Each round puts the old content back, because a round whose print went through has replaced
    // it.
    WriteBytes(dir_ / "sync" / "list.pdf", "old");
    auto d = Make();
    prompter_.Clear();
    prompter_.QueueAnswers({Answer::Ok});
    // Made only after the old file and the dialog are ready, so that the failure falls into the
    // work started by the click.
    testing::FailingDevice device(k);
    testing::ClickButton(*d, "cmdPFOK(0)");
    if (d->isVisible()) {  // the settings may have failed instead, and the print gone on
      ++failed_prints;
      EXPECT_EQ(ReadBytes(dir_ / "sync" / "list.pdf"), "old") << k;
      // The last box is looked at because the question whether to print was recorded before it.
      // The message names the link the user chose, not its target.
      EXPECT_TRUE(prompter_.boxes().back().text.starts_with(pdf_.string() + "\nファイルに書き込めませんでした。\n"))
          << prompter_.boxes().back().text;
    }
    return device.Failed();
  });
  // Without this the test would pass even if no round had made the print itself fail.
  EXPECT_GT(failed_prints, 0);
  // A finished file moved over pdf_ would have turned the link into a plain file; the new PDF must
  // stand at the target instead.
  EXPECT_TRUE(std::filesystem::is_symlink(pdf_));
  EXPECT_EQ(PdfPageCount(dir_ / "sync" / "list.pdf"), 1);
}

TEST_F(PrintDialogTest, TheDialogAndTheCommandLinePrintTheSamePages) {
  Ledger(60);
  // Both ways of printing take their page length and options from this one file: 60 records at 25
  // a page make 25, 25 and 10 lines.
  WriteBytes(dir_ / "VORN_E.INI", "[Print]\r\nPage=25\r\nDateOption=0\r\n");
  // The dialog takes its view from the state, the command line from --view; -1 here is the
  // counterpart of "sorted" there.
  state_.list.ListKind = -1;
  auto d = Make();
  prompter_.QueueAnswers({Answer::Ok});
  testing::ClickButton(*d, "cmdPFOK(0)");
  const auto cli_pdf = dir_ / "cli.pdf";
  ASSERT_EQ(testing::RunCli({"--dir", dir_.path().string(), "print", "--view", "sorted", "--output",
                             cli_pdf.string()})
                .exit_code,
            0);
  ASSERT_EQ(PdfPageCount(pdf_), 3);
  ASSERT_EQ(PdfPageCount(cli_pdf), 3);
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(testing::PdfText(cli_pdf, p), testing::PdfText(pdf_, p)) << p;
    const auto dialog_words = testing::PdfWords(pdf_, p);
    const auto cli_words = testing::PdfWords(cli_pdf, p);
    ASSERT_EQ(dialog_words.size(), cli_words.size());
    for (size_t k = 0; k < cli_words.size(); ++k) {
      // Equal text could still hide a different font or margin, so the positions are compared too,
      // to a hundredth of a point.
      EXPECT_NEAR(dialog_words[k].x, cli_words[k].x, 0.01);
      EXPECT_NEAR(dialog_words[k].y, cli_words[k].y, 0.01);
    }
  }
}

}  // namespace
}  // namespace vorn::tools
