/*
 * Writes generated ledgers and settings into temporary folders, runs the print command, and reads
 * the PDF back for its page count, line numbers, text, column positions and title. One fixture
 * names its folder with --dir; the other runs a copy of the program from a bin folder and relies
 * on the ledger beside it. The ledger and settings must be on disk before Print runs, and runs
 * within a test share one PDF path, so a file there may come from an earlier run.
 */
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>

#include <regex>

#include "../ledger/ledger_test_support.h"
#include "support/pdf_reading.h"

namespace vorn {
namespace {

using ledger::Rec;
using testing::PdfLine;
using testing::PdfLineNumbers;
using testing::PdfPageCount;
using testing::PdfText;
using testing::RunCli;
using testing::RunProgram;
using testing::TempDir;
using testing::WriteBytes;

class PrintCli : public ::testing::Test {
 protected:
  // Record i gets the ID PCA followed by 10000 + i and the group i % 10, so record 23 is PCA10023
  // in group 3. The tests work out their expected IDs and view sizes from this.
  void Ledger(int n) {
    std::vector<ledger::IdRecord> records;
    for (int i = 1; i <= n; ++i) {
      records.push_back(Rec("PCA" + std::to_string(10000 + i), "handle" + std::to_string(i),
                            "memo" + std::to_string(i), std::to_string(i % 10)));
    }
    WriteBytes(dir_ / "vorn.dat", ledger::Bytes(records));
  }
  // Replaces the whole settings file, so nothing of an earlier call in the same test carries over.
  void Settings(const std::string& print_section) {
    WriteBytes(dir_ / "VORN_E.INI", "[Print]\r\n" + print_section);
  }
  // The fixed arguments go in front, which leaves the options of a test after the command name
  // where print parses them.
  testing::RunResult Print(std::vector<std::string> args = {}) {
    args.insert(args.begin(), {"--dir", dir_.path().string(), "print", "--output", pdf_.string()});
    return RunCli(args);
  }
  // Both ends are included.
  static std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int n = from; n <= to; ++n) out.push_back(n);
    return out;
  }

  TempDir dir_;
  // Built from dir_, so it must stay declared after it.
  std::filesystem::path pdf_ = dir_ / "list.pdf";
};

// A page holds 45 records when no length is stored: 45 + 45 + 10 for the hundred.
TEST_F(PrintCli, OneHundredRecordsMakeThreePagesNumberedRightOn) {
  Ledger(100);
  const auto result = Print();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  ASSERT_EQ(PdfPageCount(pdf_), 3);
  EXPECT_EQ(PdfLineNumbers(pdf_, 1), Range(1, 45));
  EXPECT_EQ(PdfLineNumbers(pdf_, 2), Range(46, 90));
  EXPECT_EQ(PdfLineNumbers(pdf_, 3), Range(91, 100));
  EXPECT_NE(PdfText(pdf_, 1).find("PCA10001"), std::string::npos);
  EXPECT_NE(PdfText(pdf_, 1).find("☆"), std::string::npos);
}

// A PDF viewer shows what the file holds, and what made it.
TEST_F(PrintCli, ThePdfIsTitledWithTheListAndItsView) {
  Ledger(3);
  for (const auto& [args, title] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{}, "Vornbook ～データリスト～ all"},
           {{"--view=id:PCA1"}, "Vornbook ～データリスト～ id:PCA1"}}) {
    // Emptied before each run, so that the title of the previous view cannot be read again as this
    // one's.
    WriteBytes(pdf_, "");
    ASSERT_EQ(Print(args).exit_code, 0);
    const std::string info = RunProgram("pdfinfo", {pdf_.string()}).out;
    // Takes the rest of the line after the name and its colon in pdfinfo's output, or an empty
    // string when there is no such line.
    const auto field = [&info](const std::string& name) {
      std::smatch m;
      return std::regex_search(info, m, std::regex(name + R"(:\s+(.*)\n)")) ? m[1].str() : "";
    };
    EXPECT_EQ(field("Title"), title) << info;
    EXPECT_EQ(field("Creator"), "Vornbook " VORN_VERSION) << info;
  }
}

TEST_F(PrintCli, TheColumnsStandAtTheirCharacterCells) {
  Ledger(3);
  struct Case {
    std::string settings;
    std::vector<std::string> words;  // after the number
    std::vector<int> columns;        // of number and words
  };
  // Columns count from 1, so the number in column 5 starts four cells from the origin. With the
  // date left out, the memo moves from column 68 to 47, where the date stood.
  const Case cases[] = {
      {"", {"PCA10001", "☆", "handle1", "1996-05-03", "09:05:00", "memo1"}, {5, 11, 22, 25, 47, 58, 68}},
      {"MemoOption=0\r\nDateOption=0\r\n", {"PCA10001", "☆", "handle1"}, {5, 11, 22, 25}},
      {"DateOption=0\r\n", {"PCA10001", "☆", "handle1", "memo1"}, {5, 11, 22, 25, 47}},
  };
  for (const Case& c : cases) {
    Settings(c.settings);
    ASSERT_EQ(Print().exit_code, 0);
    const auto line = PdfLine(pdf_, 1, 1);
    ASSERT_EQ(line.size(), c.words.size() + 1) << c.settings;
    // One cell, from the number and the ID six cells apart.
    const double cell = (line[1].x - line[0].x) / 6;
    // The origin stands 20 mm from the left edge.
    EXPECT_NEAR(line[0].x, 20 / 25.4 * 72 + 4 * cell, 0.5);
    // Positions are compared as distances from the number, in cells: the handle in column 25 must
    // stand 20 cells to its right, within a twentieth of a cell.
    for (size_t k = 0; k < c.words.size(); ++k) {
      EXPECT_EQ(line[k + 1].text, c.words[k]) << c.settings;
      EXPECT_NEAR((line[k + 1].x - line[0].x) / cell, c.columns[k + 1] - c.columns[0], 0.05)
          << c.settings << " " << c.words[k];
    }
  }
}

// 55 full pages of 45 hold 2475 records, which leaves 2476 to 2500 for page 56.
TEST_F(PrintCli, TwoThousandFiveHundredRecordsPrintInFull) {
  Ledger(2500);
  ASSERT_EQ(Print().exit_code, 0);
  ASSERT_EQ(PdfPageCount(pdf_), 56);
  EXPECT_EQ(PdfLineNumbers(pdf_, 56), Range(2476, 2500));
  EXPECT_NE(PdfText(pdf_, 56).find("PCA12500"), std::string::npos);
}

TEST_F(PrintCli, TheStoredPageLengthIsUsedAndAPageTooLongForThePaperGoesOnOverASecondSheet) {
  Ledger(100);
  Settings("Page=20\r\n");
  ASSERT_EQ(Print().exit_code, 0);
  ASSERT_EQ(PdfPageCount(pdf_), 5);
  EXPECT_EQ(PdfLineNumbers(pdf_, 5), Range(81, 100));

  Settings("Page=100\r\n");
  ASSERT_EQ(Print().exit_code, 0);
  ASSERT_EQ(PdfPageCount(pdf_), 2);
  std::vector<int> numbers = PdfLineNumbers(pdf_, 1);
  const std::vector<int> second = PdfLineNumbers(pdf_, 2);
  // How many lines fit on the sheet is not fixed here, only that it is more than the usual 45.
  // Joining both sheets then shows that no record is lost or repeated at the break.
  EXPECT_GT(numbers.size(), 45u);
  numbers.insert(numbers.end(), second.begin(), second.end());
  EXPECT_EQ(numbers, Range(1, 100));
}

TEST_F(PrintCli, AViewOfItsOwnAnEmptyViewAndUsage) {
  Ledger(30);
  ASSERT_EQ(Print({"--view", "group:3"}).exit_code, 0);
  EXPECT_EQ(PdfPageCount(pdf_), 1);
  // Records 3, 13 and 23 are in group 3; the list numbers them 1 to 3 within the view, not by
  // their place in the ledger.
  EXPECT_EQ(PdfLineNumbers(pdf_, 1), Range(1, 3));
  EXPECT_NE(PdfText(pdf_, 1).find("PCA10023"), std::string::npos);

  // A view without records counts as success but writes nothing, so the bytes put here beforehand
  // must survive.
  WriteBytes(pdf_, "earlier");
  EXPECT_EQ(Print({"--view", "handle:nobody"}).exit_code, 0);
  EXPECT_EQ(testing::ReadBytes(pdf_), "earlier");

  // A missing --output and an unknown option are usage errors with status 2; an output folder that
  // does not exist is found out while running and gives 1.
  EXPECT_EQ(RunCli({"--dir", dir_.path().string(), "print"}).exit_code, 2);
  EXPECT_EQ(Print({"--format", "csv"}).exit_code, 2);
  const auto missing = dir_ / "missing" / "x.pdf";
  const auto unwritten = RunCli({"--dir", dir_.path().string(), "print", "--output", missing.string()});
  EXPECT_EQ(unwritten.exit_code, 1);
  // The message of the export, with the system's reason.
  EXPECT_EQ(unwritten.err, "vornbook-cli: " + missing.string() +
                               "\nファイルに書き込めませんでした。\n" + std::strerror(ENOENT) + "\n");
}

TEST(PrintHelper, OnlyTheHelperLoadsQtLibraries) {
  const auto cli = RunProgram("ldd", {VORN_CLI_PATH});
  ASSERT_EQ(cli.exit_code, 0) << cli.err;
  // Shows that ldd really listed libraries; without it, the missing libQt below would also hold
  // for empty output.
  EXPECT_NE(cli.out.find("libc.so"), std::string::npos) << cli.out;
  EXPECT_EQ(cli.out.find("libQt"), std::string::npos) << cli.out;
  EXPECT_NE(RunProgram("ldd", {VORN_PRINT_PATH}).out.find("libQt6Gui"), std::string::npos);
}

// A copy of vornbook-cli in ROOT/bin, the helper put where the installed layout has it or left
// out, and the ledger beside the copy as a portable copy keeps it.
class PrintHelperPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(bin_);
    std::filesystem::copy_file(VORN_CLI_PATH, bin_ / "vornbook-cli");
    WriteBytes(bin_ / "vorn.dat", ledger::Bytes({Rec("PCA10001", "handle1")}));
    WriteBytes(bin_ / "VORN_E.INI", "[System]\r\n");
  }
  // Call at most once in a test: copy_file fails when the target already exists. The permissions
  // replace those copied from the built helper.
  void InstallHelper(std::filesystem::perms perms) {
    std::filesystem::create_directories(libexec_);
    std::filesystem::copy_file(VORN_PRINT_PATH, libexec_ / "vornbook-print");
    std::filesystem::permissions(libexec_ / "vornbook-print", perms);
  }
  // No --dir is given, so the program has to find the ledger that SetUp put beside its copy.
  testing::RunResult Print() {
    return RunProgram((bin_ / "vornbook-cli").string(), {"print", "--output", pdf_.string()});
  }

  TempDir dir_;
  // Symbolic links are resolved because the expected messages spell out these paths in full. The
  // members below build on this one, so their order matters.
  std::filesystem::path root_ = std::filesystem::canonical(dir_.path());
  std::filesystem::path bin_ = root_ / "bin";
  std::filesystem::path libexec_ = root_ / "libexec" / "vornbook";
  std::filesystem::path pdf_ = root_ / "list.pdf";
};

TEST_F(PrintHelperPlace, TheInstalledHelperPrintsTheLedgerOfThePortableCopy) {
  InstallHelper(std::filesystem::perms::owner_all);
  const auto result = Print();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  ASSERT_EQ(PdfPageCount(pdf_), 1);
  EXPECT_NE(PdfText(pdf_, 1).find("PCA10001"), std::string::npos);
}

TEST_F(PrintHelperPlace, AMissingOrUnrunnableHelperIsReported) {
  auto result = Print();
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err, "vornbook-cli: print cannot run: vornbook-print is in neither " +
                            bin_.string() + " nor " + libexec_.string() + "\n");

  // The helper is now in place but has no execute bit, which stops even root from running it. The
  // message changes from naming both searched folders to naming the file and the system's reason.
  InstallHelper(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  result = Print();
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err, "vornbook-cli: print cannot run " + (libexec_ / "vornbook-print").string() +
                            ": Permission denied\n");
  // Neither failed run may leave an output file behind.
  EXPECT_FALSE(std::filesystem::exists(pdf_));
}

}  // namespace
}  // namespace vorn
