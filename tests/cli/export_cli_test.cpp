/*
 * Runs the export command on a small ledger and compares its bytes with what the library's export
 * functions give for the same records. The fixture writes three records before each test, and
 * tests that need other contents overwrite that file. Output is followed to a pipe, a regular
 * file, a link, a FIFO, a device and a pseudo-terminal, since the destination affects how it is
 * written and, for a terminal, its encoding and control bytes. The tests change the umask and
 * LC_ALL of their own process so that the command inherits them.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstring>
#include <future>

#include "../ledger/ledger_test_support.h"
#include "ledger/ledger.h"
#include "ledger/record_selection.h"
#include "platform/scripted_prompter.h"
#include "tools/text_export.h"

namespace vorn {
namespace {

using ledger::Rec;
using testing::ReadBytes;
using testing::RunCli;
using testing::Sjis;
using testing::TempDir;
using testing::WriteBytes;

class ExportCli : public ::testing::Test {
 protected:
  // The records differ in what the views look at. Two are in group 2, one has no handle, one no
  // memo and one a date in 1997, while the mixed case of the IDs matters to sorting.
  void SetUp() override {
    WriteBytes(dir_ / "vorn.dat", ledger::Bytes({Rec("b1", "たろう", "memo", "2"),
                                                 Rec("A2", "hanako", "", "0"),
                                                 Rec("a3", "", "ab cd", "2", "1997-01-02 03:04:05")}));
  }
  testing::RunResult Export(std::vector<std::string> args) {
    // The folder option goes in front of the command name, and the test's own arguments follow it.
    args.insert(args.begin(), {"--dir", dir_.path().string(), "export"});
    return RunCli(args);
  }
  // What the export dialog writes for the same view.
  std::string DialogBytes(int kind, const std::string& text, tools::ExportForm form) {
    // Opens the ledger in the test process, apart from the CLI, so that the expected bytes come
    // from the same selection and export code the dialog uses.
    ledger::Ledger ledger(dir_.path(), "vorn.dat");
    platform::ScriptedPrompter prompter;
    ledger.Open(prompter, platform::NoUiHooks());
    return tools::ExportBytes(ledger, ledger::SelectRecords(ledger, kind, text), form);
  }

  TempDir dir_;
};

TEST_F(ExportCli, WritesEachViewAsTheDialogDoes) {
  struct Case {
    std::vector<std::string> args;
    int kind;
    std::string text;  // cp932
    tools::ExportForm form;
  };
  // The search text is UTF-8 on the command line but cp932 in the call to the library, hence the
  // two spellings of the same handle.
  const Case cases[] = {
      {{}, ledger::kListAll, "", tools::ExportForm::Plain},
      {{"--format", "csv"}, ledger::kListAll, "", tools::ExportForm::Csv},
      {{"--view", "sorted", "--format", "csv"}, ledger::kListSorted, "", tools::ExportForm::Csv},
      {{"--view", "group:2"}, 2, "", tools::ExportForm::Plain},
      {{"--view", "handle:たろ"}, ledger::kListHandleHits, Sjis("たろ"), tools::ExportForm::Plain},
      {{"--view", "memo:", "--format", "csv"}, ledger::kListMemoHits, "", tools::ExportForm::Csv},
      {{"--view", "id:A"}, ledger::kListIdHits, "A", tools::ExportForm::Plain},
      {{"--view", "date:1997"}, ledger::kListDateHits, "1997", tools::ExportForm::Plain},
  };
  for (const Case& c : cases) {
    const auto result = Export(c.args);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, DialogBytes(c.kind, c.text, c.form)) << c.args.size();
    // Two empty results would also compare equal, so an empty output has to fail by itself.
    EXPECT_FALSE(result.out.empty());
  }
  // Spelled out in full so the format does not rest on the library alone. Sorting ignores case and
  // gives A2, a3, b1. Group 2 shows as ★ and group 0 as an empty field.
  EXPECT_EQ(Export({"--view", "sorted", "--format", "csv"}).out,
            Sjis("0001,,A2,\"hanako\",\"\",\"1996-05-03 09:05:00\"\r\n"
                 "0002,★,a3,\"\",\"ab cd\",\"1997-01-02 03:04:05\"\r\n"
                 "0003,★,b1,\"たろう\",\"memo\",\"1996-05-03 09:05:00\"\r\n"));
  // An empty search text takes the records whose field is not blank.
  EXPECT_EQ(Export({"--view", "memo:", "--format", "csv"}).out.find(",A2,"), std::string::npos);
}

TEST_F(ExportCli, WritesTheOutputFileAtomicallyAndAnEmptyViewWritesNothing) {
  const auto out = dir_ / "list.csv";
  WriteBytes(out, "earlier");
  // No record is in group 5. The run succeeds, and the earlier contents of the file must stay.
  auto result = Export({"--view", "group:5", "--output", out.string()});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(ReadBytes(out), "earlier");

  result = Export({"--format", "csv", "--output", out.string()});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(ReadBytes(out), DialogBytes(ledger::kListAll, "", tools::ExportForm::Csv));

  // The folder for the output does not exist, so the message ends with the system's reason for
  // ENOENT.
  result = Export({"--output", (dir_ / "missing" / "x.txt").string()});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err, "vornbook-cli: " + (dir_ / "missing" / "x.txt").string() +
                            "\nファイルに書き込めませんでした。\n" + std::strerror(ENOENT) + "\n");
}

TEST_F(ExportCli, TheOutputIsWrittenThroughALinkIntoAFifoOrADeviceAndNeverReplacesThem) {
  const std::string csv = DialogBytes(ledger::kListAll, "", tools::ExportForm::Csv);
  std::filesystem::create_directory(dir_ / "sync");
  // A relative target is resolved from the folder of the link. The target file does not exist yet,
  // so the export has to create it there and leave the link in place.
  std::filesystem::create_symlink("sync/list.csv", dir_ / "link.csv");
  auto result = Export({"--format", "csv", "--output", (dir_ / "link.csv").string()});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link.csv"));
  EXPECT_EQ(ReadBytes(dir_ / "sync" / "list.csv"), csv);

  const auto fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for writing blocks until a reader opens it, so the reader has to run on another
  // thread before the export starts.
  auto received = std::async(std::launch::async, [&] { return ReadBytes(fifo); });
  result = Export({"--format", "csv", "--output", fifo.string()});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(received.get(), csv);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));

  if (::geteuid() != 0) return;  // private device nodes need root
  const auto full = dir_ / "full";
  // Character device 1,7 is Linux's full device, on which every write fails with ENOSPC. This
  // tests a write error after a successful open.
  ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  result = Export({"--output", full.string()});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err, "vornbook-cli: " + full.string() + "\nファイルに書き込めませんでした。\n" +
                            std::strerror(ENOSPC) + "\n");
  EXPECT_TRUE(std::filesystem::is_character_file(full));
}

// The umask takes bits away from 0666: 022 leaves 0644 and 077 leaves 0600.
TEST_F(ExportCli, ANewOutputFileGets0666LessTheUmask) {
  for (const auto& [mask, mode] : {std::pair<mode_t, mode_t>{022, 0644}, {077, 0600}}) {
    // The umask belongs to the whole process and is inherited by the CLI. It is put back before
    // the checks, so a failed assertion cannot leave it changed for later tests.
    const mode_t old = ::umask(mask);
    // The mask appears in decimal, giving list18.txt and list63.txt. Separate names matter because
    // an existing file would already have a mode of its own.
    const auto out = dir_ / ("list" + std::to_string(mask) + ".txt");
    const auto result = Export({"--output", out.string()});
    ::umask(old);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    // The mask 07777 strips the file type from st_mode and keeps the permission bits.
    EXPECT_EQ(st.st_mode & 07777, mode) << "umask " << mask;
  }
}

TEST_F(ExportCli, AnOldFormatLedgerIsConvertedFirst) {
  // One record in the old layout: 8 bytes of ID, 46 blanks and the group digit, 55 bytes together.
  // After conversion the group shows as ○, and the blank date keeps only its separators. The
  // notice goes to standard error, so the exported bytes stay unmixed.
  std::string old = "OLD1    ";
  old += std::string(20, ' ') + std::string(26, ' ') + "3";
  WriteBytes(dir_ / "vorn.dat", old);
  const auto result = Export({"--format", "csv"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, Sjis("0001,○,OLD1,\"\",\"\",\"    -  -     :  :  \"\r\n"));
  EXPECT_NE(result.err.find("新版へのデータ変換作業"), std::string::npos);
}

// What the command writes when standard output and standard error are a terminal.
std::string OnTerminal(const std::vector<std::string>& args) {
  // The pointers refer to the strings in `args`, which must outlive the exec. The list has to end
  // with a null pointer.
  std::vector<char*> argv{const_cast<char*>(VORN_CLI_PATH)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  termios raw{};
  // Raw mode keeps the terminal from turning "\n" into "\r\n", so the bytes read back are those
  // the command wrote.
  cfmakeraw(&raw);
  int terminal = -1;
  // Forks with the child's standard input, output and error on a new pseudo-terminal. The parent
  // gets the other end in `terminal`.
  const pid_t child = forkpty(&terminal, nullptr, &raw, nullptr);
  if (child == 0) {
    execv(argv[0], argv.data());
    // Reached only if the exec fails. _exit leaves the child without running the test program's
    // exit handlers or flushing its copied buffers.
    _exit(127);
  }
  std::string out;
  char buffer[4096];
  // Signed, because read reports -1 on an error. Linux does so on a pseudo-terminal once the
  // child's side is closed, and that ends the loop just as 0 would.
  ssize_t n;
  while ((n = read(terminal, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  close(terminal);
  // Collects the ended child so it does not remain as a zombie. Its exit status is not passed on.
  waitpid(child, nullptr, 0);
  return out;
}

TEST_F(ExportCli, ControlBytesOfTheLedgerReachATerminalOnlyAsCaretNotation) {
  // The ID holds an escape sequence that clears a screen, and the handle ends in a bell.
  WriteBytes(dir_ / "vorn.dat", ledger::Bytes({Rec("AB\x1B[2J", "x\x07")}));
  const std::string plain = Export({}).out;
  EXPECT_NE(plain.find("AB\x1B[2J"), std::string::npos);  // a file or pipe gets the bytes
  const std::string shown = OnTerminal({"--dir", dir_.path().string(), "export"});
  // Caret notation adds 0x40 to the control byte: 0x1B becomes "^[" and 0x07 becomes "^G".
  EXPECT_NE(shown.find("AB^[[2J"), std::string::npos) << shown;
  EXPECT_NE(shown.find("x^G"), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\x1B'), std::string::npos);
  EXPECT_EQ(shown.find('\x07'), std::string::npos);
  EXPECT_NE(shown.find("\r\n"), std::string::npos);  // the line ends stay
}

// A terminal gets the text in its locale's encoding unless --encoding says otherwise; a pipe
// and a file keep cp932 unless --encoding says otherwise.
TEST_F(ExportCli, ATerminalGetsTheEncodingOfItsLocale) {
  const std::string dir = dir_.path().string();
  const std::string cp932 = Export({"--view", "group:2"}).out;
  const std::string utf8 = testing::Utf8(cp932);
  // If both encodings gave the same bytes, the comparisons below could not tell them apart.
  ASSERT_NE(cp932, utf8);
  // The child inherits LC_ALL through the fork. It is removed again after the run, so one call
  // does not affect the next.
  const auto on_terminal = [&](const char* locale, std::vector<std::string> args) {
    setenv("LC_ALL", locale, 1);
    args.insert(args.begin(), {"--dir", dir});
    std::string shown = OnTerminal(args);
    unsetenv("LC_ALL");
    return shown;
  };
  EXPECT_EQ(on_terminal("C.UTF-8", {"export", "--view", "group:2"}), utf8);
  EXPECT_EQ(on_terminal("C", {"export", "--view", "group:2"}), cp932);
  EXPECT_EQ(on_terminal("C.UTF-8", {"export", "--encoding", "cp932", "--view", "group:2"}), cp932);
  EXPECT_EQ(on_terminal("C", {"export", "--encoding=utf-8", "--view", "group:2"}), utf8);
  // capture chooses the same way.
  WriteBytes(dir_ / "picked.lst", Sjis("NEW00001\tはなこ\tm\n"));
  const std::string list = (dir_ / "picked.lst").string();
  EXPECT_EQ(on_terminal("C.UTF-8", {"capture", list}),
            testing::Utf8(RunCli({"--dir", dir, "capture", list}).out));

  // The locale now asks for UTF-8, but Export reads through a pipe, where only --encoding may
  // change the cp932 output.
  setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_EQ(Export({"--view", "group:2"}).out, cp932);
  EXPECT_EQ(Export({"--view", "group:2", "--encoding", "utf-8"}).out, utf8);
  const auto file = dir_ / "list.txt";
  // Standard output is a UTF-8 terminal here, yet the text goes to a file. The file stays cp932
  // and the terminal shows nothing.
  EXPECT_EQ(OnTerminal({"--dir", dir, "export", "--view", "group:2", "--output", file.string()}), "");
  EXPECT_EQ(ReadBytes(file), cp932);
  unsetenv("LC_ALL");
}

TEST_F(ExportCli, UsageErrors) {
  // Groups run from 1 to 9, so 0 and 10 are both refused. "handle" lacks its colon, unlike
  // "memo:", which is valid with an empty text. The four bytes after "handle:" are one UTF-8
  // character that cp932 cannot represent.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--format", "tsv"}, {"--view", "group:0"}, {"--view", "group:10"},
        {"--view", "group:x"}, {"--view", "nick:a"}, {"--view", "handle"}, {"--view"},
        {"--output"}, {"extra"}, {"--view", "handle:\xF0\x9F\x98\x80"}, {"--encoding", "latin1"}}) {
    EXPECT_EQ(Export(args).exit_code, 2) << args[0] << (args.size() > 1 ? args[1] : "");
  }
}

}  // namespace
}  // namespace vorn
