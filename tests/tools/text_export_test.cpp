/*
 * Tests the export below the dialog: the number and line formats, the path made from folder and
 * typed name, and the writing of the file. The format tests call format_export_line directly with
 * a running count. The file tests fill a ledger in memory, export through the fixture's Export
 * helper and then check the bytes on disk together with the messages the prompter recorded. One
 * test lowers the process's file size limit to make a write fail midway and checks that the
 * earlier file survives.
 */
#include "tools/text_export.h"

#include <signal.h>
#include <cerrno>
#include <cstring>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "../ledger/ledger_test_support.h"
#include "ledger/record_selection.h"
#include "platform/scripted_prompter.h"

namespace vorn::tools {
namespace {

using ledger::IdRecord;
using ledger::Rec;
using testing::ReadBytes;
using testing::Sjis;
using testing::TempDir;
using testing::WriteBytes;

TEST(TextExport, SequenceNumbersHaveFourDigitsAtLeast) {
  // The width is a minimum: 999 is padded to 0999, while 10000 keeps its five digits.
  const std::pair<int, const char*> cases[] = {
      {1, "0001"}, {10, "0010"}, {999, "0999"}, {9999, "9999"}, {10000, "10000"}, {123456, "123456"}};
  for (const auto& [number, text] : cases) EXPECT_EQ(ExportNumber(number), text) << number;
}

TEST(TextExport, ThePlainFormIsTwoLinesWithTheMemoUnderTheDate) {
  const IdRecord record = Rec("ABC12345", "たろう", "メモ", "1", "1996-05-03 09:05:00");
  int count = 0;
  // The count goes in as the number of lines already made and is raised before use: 0 gives 0001
  // and leaves 1, so one variable carried through the calls numbers a whole export.
  const std::string line = format_export_line(record, Sjis("☆"), ExportForm::Plain, count);
  EXPECT_EQ(count, 1);
  // Widths are counted in Shift_JIS bytes, where the symbol and each kana take two. The handle is
  // 6 bytes plus 14 blanks, and the date starts at 4+1+2+1+8+1+20+1 = 38.
  const std::string first = Sjis("0001 ☆ ABC12345 たろう               1996-05-03 09:05:00");
  const std::string second = std::string(38, ' ') + Sjis("メモ                      ");
  EXPECT_EQ(line, first + "\r\n" + second);
  // The memo starts under the date.
  EXPECT_EQ(first.find("1996"), 38u);

  // Group 0 has no symbol: the first line is two bytes shorter, the memo line the same.
  const std::string plain0 =
      format_export_line(Rec("ABC12345", "", "", "0"), "", ExportForm::Plain, count);
  // An empty handle and an empty memo are still padded, to 20 and 26 blanks, so the columns hold
  // for records without them.
  EXPECT_EQ(plain0, "0002  ABC12345 " + std::string(20, ' ') + " 1996-05-03 09:05:00\r\n" +
                        std::string(38 + 26, ' '));
}

TEST(TextExport, TheCsvFormTrimsQuotesAndKeepsTheDateAsStored) {
  int count = 0;
  // An ID with a handle, an empty memo and a date.
  EXPECT_EQ(format_export_line(Rec("ABC12345", "たろう", "", "1"), Sjis("☆"), ExportForm::Csv, count),
            Sjis("0001,☆,ABC12345,\"たろう\",\"\",\"1996-05-03 09:05:00\""));
  // Group 0: two commas in a row after the number.
  EXPECT_EQ(format_export_line(Rec(" AB ", " h ", " m ", "0"), "", ExportForm::Csv, count),
            "0002,,AB,\"h\",\"m\",\"1996-05-03 09:05:00\"");
  // Quotes inside are not doubled; a blank date stays 19 characters.
  IdRecord quoted = Rec("Q", "say \"hi\"", "a\"b");
  quoted.SetDate("");
  EXPECT_EQ(format_export_line(quoted, "", ExportForm::Csv, count),
            "0003,,Q,\"say \"hi\"\",\"a\"b\",\"    -  -     :  :  \"");
  EXPECT_EQ(count, 3);
}

class TextExportFile : public ::testing::Test {
 protected:
  // The records exist only in memory, so the folder listings in the tests below show nothing but
  // what the tests and the export put there.
  void Add(int n, const std::string& group = "0") {
    for (int i = 1; i <= n; ++i) {
      ledger_.AppendInMemory(Rec("ID" + std::to_string(i), "h" + std::to_string(i), "", group));
    }
  }
  bool Export(const std::filesystem::path& folder, std::string name,
              ExportForm form = ExportForm::Plain, int list_kind = ledger::kListAll) {
    // The home folder passed here matters only for names that start with a tilde; it does not
    // exist until a test creates it.
    return export_text(ledger_, {folder, std::move(name), form, list_kind, "", dir_ / "home"},
                       prompter_, platform::NoUiHooks());
  }

  TempDir dir_;
  ledger::Ledger ledger_{dir_.path(), "vorn.dat"};
  platform::ScriptedPrompter prompter_;
};

TEST_F(TextExportFile, EveryRecordOfTheViewIsWrittenBeyondTheListLimit) {
  Add(2500);
  ASSERT_TRUE(Export(dir_.path(), " all.txt ", ExportForm::Csv));
  EXPECT_TRUE(prompter_.boxes().empty());
  const std::string bytes = ReadBytes(dir_ / "all.txt");
  // Ties the file to ExportBytes over the same selection; the count below then checks the number
  // of lines without relying on that function.
  EXPECT_EQ(bytes, ExportBytes(ledger_, ledger::SelectRecords(ledger_, ledger::kListAll, ""),
                               ExportForm::Csv));
  size_t lines = 0;
  // Steps two bytes past each hit so that the same line end is not found again.
  for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) {
    ++lines;
  }
  EXPECT_EQ(lines, 2500u);
  EXPECT_TRUE(bytes.starts_with("0001,,ID1,"));
  // The leading line end in the search text makes sure that 2500 opens a line and is not part of
  // another field.
  EXPECT_NE(bytes.find("\r\n2500,,ID2500,\"h2500\",\"\",\"1996-05-03 09:05:00\"\r\n"),
            std::string::npos);
  EXPECT_TRUE(bytes.ends_with("\r\n"));
}

TEST_F(TextExportFile, TheViewDecidesWhatIsWritten) {
  ledger_.AppendInMemory(Rec("b1", "", "", "2"));
  ledger_.AppendInMemory(Rec("A2", "", "", "3"));
  ledger_.AppendInMemory(Rec("a3", "", "", "2"));
  ASSERT_TRUE(Export(dir_.path(), "g.txt", ExportForm::Csv, 2));
  // List kind 2 selects group 2 in ledger order. A2 is of group 3 and is left out without using up
  // a number, so a3 becomes 0002.
  EXPECT_EQ(ReadBytes(dir_ / "g.txt"), Sjis("0001,★,b1,\"\",\"\",\"1996-05-03 09:05:00\"\r\n"
                                            "0002,★,a3,\"\",\"\",\"1996-05-03 09:05:00\"\r\n"));
  ASSERT_TRUE(Export(dir_.path(), "s.txt", ExportForm::Csv, ledger::kListSorted));
  // The ledger holds b1, A2, a3; the sorted view must give A2, a3, b1. The commas in the search
  // text pin each ID to its own field.
  const std::string sorted = ReadBytes(dir_ / "s.txt");
  EXPECT_LT(sorted.find(",A2,"), sorted.find(",a3,"));
  EXPECT_LT(sorted.find(",a3,"), sorted.find(",b1,"));
}

// A name with a folder part of its own is taken as that path: absolute, from home, or under
// the chosen folder.
TEST_F(TextExportFile, TheNameIsAPathAsTheUserTypedIt) {
  // Blanks are trimmed before the path is judged, so an indented absolute path is still absolute.
  // A tilde means home only when a slash follows; ~list.txt is an ordinary name.
  const std::pair<const char*, const char*> cases[] = {
      {" list.txt", "/home/taro/list.txt"},
      {"/tmp/x/export.csv", "/tmp/x/export.csv"},
      {"  /tmp/x/export.csv ", "/tmp/x/export.csv"},
      {"~/out/list.txt", "/root/out/list.txt"},
      {"sub/list.txt", "/home/taro/sub/list.txt"},
      {"~list.txt", "/home/taro/~list.txt"},
  };
  for (const auto& [name, path] : cases) {
    EXPECT_EQ(ExportPath("/home/taro", name, "/root"), std::filesystem::path(path)) << name;
  }
  EXPECT_EQ(ExportPath("/", " list.txt", "/root"), std::filesystem::path("/list.txt"));
  EXPECT_EQ(ExportPath("/home/taro/", "list.txt", "/root"), std::filesystem::path("/home/taro/list.txt"));
  EXPECT_EQ(ExportPath("/home/taro", "~/a.txt", "/root/"), std::filesystem::path("/root/a.txt"));
}

TEST_F(TextExportFile, AFullPathIsWrittenWhereItPoints) {
  Add(1);
  std::filesystem::create_directories(dir_ / "x");
  std::filesystem::create_directories(dir_ / "home" / "out");
  // The folder argument points elsewhere on purpose: an absolute name ignores it, and so does the
  // tilde name below.
  ASSERT_TRUE(Export("/", (dir_ / "x" / "export.csv").string(), ExportForm::Csv));
  EXPECT_EQ(ReadBytes(dir_ / "x" / "export.csv"), "0001,,ID1,\"h1\",\"\",\"1996-05-03 09:05:00\"\r\n");
  ASSERT_TRUE(Export(dir_ / "x", "~/out/a.txt"));
  ASSERT_TRUE(Export(dir_.path(), "x/b.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "home" / "out" / "a.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "x" / "b.txt"));
  EXPECT_TRUE(prompter_.boxes().empty());
}

TEST_F(TextExportFile, ABlankInThePathOrABadNameIsRefusedAndNothingIsWritten) {
  Add(3);
  std::filesystem::create_directory(dir_ / "my folder");
  WriteBytes(dir_ / "my folder" / "a.txt", "old");
  // The name is fine here; the blank in the folder alone is enough for the refusal.
  EXPECT_FALSE(Export(dir_ / "my folder", "a.txt"));
  EXPECT_FALSE(Export(dir_.path(), "my list.txt"));
  EXPECT_EQ(prompter_.MessageTexts(),
            (std::vector<std::string>{"ファイル名に空白字は使えません。", "ファイル名に空白字は使えません。"}));
  EXPECT_EQ(prompter_.boxes()[0].icon, platform::Icon::Warning);
  EXPECT_EQ(ReadBytes(dir_ / "my folder" / "a.txt"), "old");

  // Patterns, blank names and paths that end in a folder leave no file to write. The prompter is
  // cleared on each round, so the single message belongs to the name being tried.
  for (const char* name : {"*.txt", "", "   ", "..", "sub/", "sub/..", "/", "~", "~/", "sub/*.txt"}) {
    prompter_.Clear();
    EXPECT_FALSE(Export(dir_.path(), name)) << name;
    EXPECT_EQ(prompter_.MessageTexts(),
              std::vector<std::string>{(ExportPath(dir_.path(), name, dir_ / "home").string() +
                                        "\nファイル名が正しくありません。")})
        << name;
  }
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    left.push_back(entry.path().filename().string());
  }
  // Also shows that a refused name such as sub/ does not create its folder on the way.
  EXPECT_EQ(left, std::vector<std::string>{"my folder"});
}

// The file system refuses the bytes after the first kilobyte.
class FileSizeLimit {
 public:
  // Lowers only the soft limit. The hard limit stays as it was, so the destructor may raise the
  // soft one again without privileges. The limit holds for the whole process, so the object should
  // live only around the call under test.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ ends the process. Once it is ignored, the write fails with EFBIG instead,
    // so this has to come before the limit is lowered.
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  // Undoes the two changes in reverse, so the low limit is never in force while the signal has its
  // old action.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit saved_{};
  void (*old_handler_)(int) = nullptr;
};

TEST_F(TextExportFile, AnExistingFileIsReplacedOnlyWhenTheExportSucceeds) {
  Add(2500);
  WriteBytes(dir_ / "list.txt", "the earlier export");
  {
    // Each plain record takes 55+2+64+2 = 123 bytes, so 2500 of them make 307500 and the write
    // runs into the limit early on.
    const FileSizeLimit limit(1024);
    EXPECT_FALSE(Export(dir_.path(), "list.txt"));
  }
  // The message ends with the system's reason, so the error number of the failed write has to be
  // kept until the text is built.
  EXPECT_EQ(prompter_.MessageTexts(),
            std::vector<std::string>{(dir_ / "list.txt").string() + "\nファイルに書き込めませんでした。\n" +
                                     std::strerror(EFBIG)});
  // The old content can survive only if the new bytes do not go straight into the existing file.
  EXPECT_EQ(ReadBytes(dir_ / "list.txt"), "the earlier export");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file left behind

  // A folder that does not exist: refused, nothing created.
  prompter_.Clear();
  EXPECT_FALSE(Export(dir_ / "missing", "list.txt"));
  EXPECT_EQ(prompter_.MessageTexts().size(), 1u);

  prompter_.Clear();
  // The same export now succeeds and replaces the file, which also shows that the limit was lifted
  // with its scope.
  EXPECT_TRUE(Export(dir_.path(), "list.txt"));
  EXPECT_TRUE(ReadBytes(dir_ / "list.txt").starts_with("0001  ID1 "));
  EXPECT_TRUE(prompter_.boxes().empty());
}

}  // namespace
}  // namespace vorn::tools
