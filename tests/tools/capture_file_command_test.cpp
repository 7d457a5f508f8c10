/*
 * Runs ReadCaptureFile against real files in a temporary folder, with scripted dialogs and
 * recording fakes in place of the windows and the meter. The fixture opens a ledger holding one
 * registered ID, queues the chosen path and then the answers, and calls the command once per run.
 * Tests then compare the message texts, the rows in the capture list and the recorded call order.
 * Answers are queued before the command starts, so their order must match the order in which the
 * command asks. The cases cover refusals, single files of each kind, read errors, and runs over
 * several files, folders and archives.
 */
#include "tools/capture_file_command.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "bulk_registration_fixture.h"
#include "platform/scripted_prompter.h"
#include "support/archive_fixture.h"

namespace vorn::tools {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using testing::Sjis;
using testing::WriteBytes;

// A capture list whose memory runs out after `limit` lines.
class ShortOfMemoryList final : public TestCaptureList {
 public:
  // The limit counts rows already held: with 1, the first Append passes at count 0 and the second
  // throws at count 1.
  explicit ShortOfMemoryList(int limit) : limit_(limit) {}
  void Append(std::string_view line) override {
    // Throws before the base class is called, so a refused line leaves the rows already listed as
    // they were.
    if (Count() >= limit_) throw std::bad_alloc();
    TestCaptureList::Append(line);
  }

 private:
  int limit_;
};

// Stands in for the capture list window. Opening, closing and raising are logged in one sequence,
// so a test can check their order as well as whether they happened. Captions and rows are kept
// apart from that log.
class FakeCaptureListWindow final : public CaptureListSurface {
 public:
  void Open(bool idpick_read) override {
    // The mode passed in becomes part of the entry, which lets a test tell an ID PICK opening from
    // a plain one.
    calls.push_back(idpick_read ? "open ID PICK" : "open");
    open = true;
  }
  capture::CaptureList& List() override { return *list; }
  void SetSourceCaption(const std::string& c) override { caption = c; }
  void CloseWindow() override {
    calls.push_back("close");
    open = false;
  }
  void BringToFront() override { calls.push_back("front"); }

  TestCaptureList own;
  // Points at the window's own list unless a test swaps in another. A swapped-in list must live
  // through the run, because List() hands out a reference to it.
  TestCaptureList* list = &own;
  std::string caption;
  bool open = false;
  std::vector<std::string> calls;
};

// Builds one log line that the reader recognises as a sighting of an ID, encoded as Shift_JIS.
// ChatLine("NEW00001", "a") gives "-------- [12:034:NEW00001:a"; the caller adds the line end, so
// both CR LF and bare LF get used.
std::string ChatLine(std::string_view id, std::string_view handle) {
  return Sjis("-------- [12:034:" + std::string(id) + ":" + std::string(handle));
}

class CaptureFileCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // KNOWN001 is the one registered ID. Rows for it carry no mark, while the NEW and LST IDs used
    // below count as unregistered.
    WriteBytes(dir / "vorn.dat", Bytes({Rec("KNOWN001", "stored")}));
    ASSERT_EQ(state.ledger.Open(prompter, platform::NoUiHooks()), ledger::LoadResult::Loaded);
    state.options.TopWindowOn = 0;
    // Drops whatever opening the ledger recorded, so that index 0 in boxes() is the first box of
    // the command itself.
    prompter.Clear();
  }
  // Chooses several paths in the file dialog, then gives the answers.
  void RunSeveral(const std::vector<std::string>& paths, std::initializer_list<Answer> answers) {
    // The file dialog is asked before any question, so the paths have to be queued ahead of the
    // answers.
    prompter.Queue(paths);
    for (Answer a : answers) prompter.Queue(a);
    FileCommandEnv env{state, prompter, platform::NoUiHooks(), windows, window, meter, online};
    ReadCaptureFile(env);
  }
  // Chooses `path` in the file dialog, then gives the answers.
  void Run(const std::filesystem::path& path, std::initializer_list<Answer> answers) {
    prompter.Queue(path.string());
    for (Answer a : answers) prompter.Queue(a);
    FileCommandEnv env{state, prompter, platform::NoUiHooks(), windows, window, meter, online};
    ReadCaptureFile(env);
  }
  // Holds message texts without the file dialog, so its indexes run one behind boxes() once a
  // dialog was shown: Texts()[0] belongs to boxes()[1].
  std::vector<std::string> Texts() const { return prompter.MessageTexts(); }
  // Also serves runs over several inputs: a label such as "a.log ほか 2 件" passes through the path
  // type unchanged and comes back from string().
  std::string General(const std::filesystem::path& p) const {
    return p.string() +
           " の読み込みを開始します。\nvorn.dat に未登録のＩＤは、「■」マークがつきます。\n\n"
           "重複データを整理しながらリストアップしますか？\n"
           "「いいえ」を選ぶと、重複を意識せずに全てリストアップします。";
  }
  std::string Finished(const std::filesystem::path& p) const {
    return p.string() +
           " の読み込みが終了しました｡\n\n"
           "取り込んだデータを一括して登録する場合は、取込リストウインドウの「データ処理(D)」で行ってください。";
  }
  std::string NothingFound(const std::filesystem::path& p) const {
    return p.string() + " の読み込みが終了しましたが、ＩＤのデータはありませんでした。";
  }

  // Declared ahead of state, as is clock, because the initialiser of state uses both and members
  // are built in order of declaration.
  testing::TempDir dir;
  text::FixedClock clock{{2026, 12, 20, 4, 5, 6}};
  AppState state{dir.path(), clock};
  platform::ScriptedPrompter prompter;
  RecordingWindows windows;
  RecordingMeter meter;
  TestCaptureList online;
  FakeCaptureListWindow window;
};

TEST_F(CaptureFileCommandTest, TheOnlineListMustBeClosedFirst) {
  state.flags.OnlineListOpen = true;
  FileCommandEnv env{state, prompter, platform::NoUiHooks(), windows, window, meter, online};
  ReadCaptureFile(env);
  EXPECT_EQ(Texts(), std::vector<std::string>{"オンラインリストを閉じてから、ご使用ください。"});
  // No path was queued; a single box, the warning, shows that the command stopped before the file
  // dialog.
  EXPECT_EQ(prompter.boxes().size(), 1u);
  EXPECT_EQ(prompter.boxes()[0].icon, Icon::Warning);
}

TEST_F(CaptureFileCommandTest, TheFileDialogOffersTheFiltersAndCancelEndsSilently) {
  // An empty alternative in place of a path plays the user closing the dialog without a choice.
  prompter.Queue(std::monostate{});
  FileCommandEnv env{state, prompter, platform::NoUiHooks(), windows, window, meter, online};
  ReadCaptureFile(env);
  ASSERT_EQ(prompter.boxes().size(), 1u);
  EXPECT_EQ(prompter.boxes()[0].kind, platform::RecordedBox::Kind::OpenFile);
  EXPECT_EQ(prompter.boxes()[0].text,
            "ﾛｸﾞﾌｧｲﾙ(*.LOG)|*.LOG|ﾃｷｽﾄﾌｧｲﾙ(*.TXT)|*.TXT|VORNﾃﾞｰﾀﾌｧｲﾙ(*.DAT)|*.DAT|"
            "IDPICKﾌｧｲﾙ(*.LST)|*.LST|"
            "書庫ﾌｧｲﾙ(*.LZH;*.LHA;*.ZIP;*.TAR;*.TGZ;*.GZ;*.BZ2;*.XZ;*.7Z)|*.LZH;*.LHA;*.ZIP;*.TAR;*.TGZ;*.GZ;*.BZ2;*.XZ;*.7Z|"
            "全てのﾌｧｲﾙ(*.*)|*.*");
  EXPECT_TRUE(window.calls.empty());
}

TEST_F(CaptureFileCommandTest, TheOpenDataFileIsRefusedBeforeAnythingChanges) {
  // A row from earlier work, put there so the test can show that a refusal does not empty the
  // list.
  window.own.lines = {New("OLD00001", "x")};
  // The ledger was opened as vorn.dat. The upper-case spelling checks that letter case does not
  // get the open file past the comparison.
  const auto path = dir / "VORN.DAT";
  Run(path, {});
  EXPECT_EQ(Texts(), std::vector<std::string>{path.string() +
                                              " は現在使用しているデータファイルです。\n"
                                              "このファイルの読み込みは出来ません。"});
  EXPECT_EQ(prompter.boxes()[1].icon, Icon::Stop);
  EXPECT_EQ(window.own.lines, std::vector<std::string>{New("OLD00001", "x")});
  EXPECT_TRUE(window.calls.empty());
  EXPECT_TRUE(windows.calls.empty());
}

TEST_F(CaptureFileCommandTest, ALogIsReadWithTheDuplicateQuestion) {
  const auto log = dir / "today.log";
  // Three sightings of two IDs. With Yes, both NEW00001 lines end up in one row, leaving two rows.
  WriteBytes(log, ChatLine("NEW00001", "はんどる") + "\r\n" + ChatLine("KNOWN001", "x") + "\r\n" +
                      ChatLine("NEW00001", "again") + "\r\n");
  // SetUp leaves this at 0. The untop and top entries expected below belong to the setting at 1.
  state.options.TopWindowOn = 1;
  Run(log, {Answer::Yes});
  EXPECT_EQ(Texts(), (std::vector<std::string>{General(log), Finished(log)}));
  EXPECT_EQ(prompter.boxes()[1].buttons, Buttons::YesNoCancel);
  EXPECT_EQ(prompter.boxes()[2].icon, Icon::Information);
  ASSERT_EQ(window.own.lines.size(), 2u);  // merged
  // The row is Shift_JIS, so it is converted before the mark is compared. In UTF-8 the square
  // takes three bytes and the blank one, hence 4. A registered ID has three blanks in the same
  // place.
  EXPECT_EQ(testing::Utf8(window.own.lines[0]).substr(0, 4), "■ ");
  EXPECT_EQ(window.own.lines[1].substr(0, 3), "   ");
  EXPECT_EQ(window.caption, log.string());
  EXPECT_EQ(window.calls, (std::vector<std::string>{"open", "front"}));
  // The order matters: windows are disabled first and enabled last, with lowering and raising
  // nested inside, so they take no input while the read is under way.
  EXPECT_EQ(windows.calls,
            (std::vector<std::string>{"disable main", "disable capture", "untop main", "untop capture",
                                      "top main", "top capture", "enable main", "enable capture"}));
  EXPECT_EQ(meter.calls.front(), "show");
  EXPECT_EQ(meter.calls[meter.calls.size() - 2], "100");
  EXPECT_EQ(meter.calls.back(), "close");
  EXPECT_EQ(state.capture.CallMode, 0);
}

TEST_F(CaptureFileCommandTest, NoAtTheDuplicateQuestionListsEverySighting) {
  const auto log = dir / "today.log";
  WriteBytes(log, ChatLine("NEW00001", "a") + "\n" + ChatLine("NEW00001", "b") + "\n");
  Run(log, {Answer::No});
  EXPECT_EQ(window.own.lines.size(), 2u);
}

TEST_F(CaptureFileCommandTest, AFileWithoutIdsEndsWithoutTheCaptureList) {
  const auto log = dir / "empty.txt";
  WriteBytes(log, "nothing here\r\n");
  // With the data list open, it must be disabled and enabled together with the main window.
  windows.data_list_open = true;
  Run(log, {Answer::Yes});
  EXPECT_EQ(Texts(), (std::vector<std::string>{General(log), NothingFound(log)}));
  // The window is opened before the read can tell whether there are IDs, so an empty result has to
  // close it again. It is not brought to the front.
  EXPECT_EQ(window.calls, (std::vector<std::string>{"open", "close"}));
  EXPECT_EQ(windows.calls.front(), "disable main");
  EXPECT_EQ(windows.calls[1], "disable datalist");
  EXPECT_EQ(windows.calls.back(), "enable datalist");
}

TEST_F(CaptureFileCommandTest, AConfirmedIdPickListIsReadInItsMode) {
  const auto pick = dir / "pick.LST";
  // One tab-separated record of eleven fields. It yields one row in the list and one entry in
  // PickMemos.
  WriteBytes(pick, Sjis("NEW00001\tはんどる\tm1\tm2\tm3\tm4\t男\t東京\t3\t96/05/03\t96/05/04\r\n"));
  // Yes confirms the kind of file and Ok starts the read. This mode does not ask about duplicates,
  // so its second box offers OK and Cancel rather than Yes, No and Cancel.
  Run(pick, {Answer::Yes, Answer::Ok});
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         pick.string() + " は『ID PICK』用データファイルですか？",
                         "(IDPICKﾌｧｲﾙ)" + pick.string() +
                             " の読み込みを開始します。\nvorn.dat に未登録のＩＤは、「■」マークがつきます。",
                         Finished(pick)}));
  EXPECT_EQ(prompter.boxes()[1].buttons, Buttons::YesNo);
  EXPECT_EQ(prompter.boxes()[2].buttons, Buttons::OkCancel);
  EXPECT_EQ(window.caption, "(IDPICKﾌｧｲﾙ) " + pick.string());
  EXPECT_EQ(window.calls, (std::vector<std::string>{"open ID PICK", "front"}));  // delete is greyed
  ASSERT_EQ(window.own.lines.size(), 1u);
  ASSERT_EQ(state.capture.PickMemos.size(), 1u);
  EXPECT_EQ(state.capture.CallMode, 0);
}

TEST_F(CaptureFileCommandTest, ListAndDataFilesAnsweredNoAreReadAsText) {
  for (const char* name : {"pick.lst", "other.dat"}) {
    const auto path = dir / name;
    WriteBytes(path, ChatLine("NEW00001", "a") + "\r\n");
    // Clears the boxes of the previous name, so Texts() holds just the three messages of this
    // pass.
    prompter.Clear();
    // No turns down the special format, after which the general question follows as for a log; Yes
    // answers that one.
    Run(path, {Answer::No, Answer::Yes});
    const std::string first = std::string(name) == "pick.lst" ? " は『ID PICK』用データファイルですか？"
                                                               : " は『Vornbook』用データファイルですか？";
    EXPECT_EQ(Texts(), (std::vector<std::string>{path.string() + first, General(path), Finished(path)}));
    EXPECT_EQ(window.caption, path.string());
    EXPECT_EQ(window.own.lines.size(), 1u);
  }
}

TEST_F(CaptureFileCommandTest, CancelAtAQuestionStops) {
  const auto pick = dir / "pick.lst";
  WriteBytes(pick, "x\ty\r\n");
  // Cancels at the second question, after the ID PICK kind was already confirmed. CallMode must
  // still end at 0.
  Run(pick, {Answer::Yes, Answer::Cancel});
  prompter.Clear();
  Run(dir / "a.log", {Answer::Cancel});
  // Checked once for both runs, since neither the window log nor the list of window calls is
  // cleared between them.
  EXPECT_TRUE(window.calls.empty());
  EXPECT_TRUE(windows.calls.empty());
  EXPECT_EQ(state.capture.CallMode, 0);
}

TEST_F(CaptureFileCommandTest, ADataFileIsReadUpToItsLastWholeRecord) {
  const auto other = dir / "other.dat";
  // Two whole records and then 30 stray bytes. The tail must neither add a row nor turn the ending
  // into an error.
  WriteBytes(other, Bytes({Rec("NEW00001", "n", "memo", "3"), Rec("KNOWN001", "k")}) + std::string(30, 'x'));
  Run(other, {Answer::Yes, Answer::Ok});
  EXPECT_EQ(window.caption, "(VORNﾃﾞｰﾀﾌｧｲﾙ) " + other.string());
  ASSERT_EQ(window.own.lines.size(), 2u);
  // Shows the row layout in bytes: three blanks where the mark would be, a value ending at byte 5,
  // a blank, and the ID from byte 7 to 14.
  EXPECT_EQ(window.own.lines[1].substr(0, 15), "     0 KNOWN001");
  EXPECT_EQ(Texts().back(), Finished(other));
}

TEST_F(CaptureFileCommandTest, AMissingFileGivesTheSystemsText) {
  const auto gone = dir / "gone.lst";
  // The path is tested only when the file is opened, so both questions are answered before the
  // error appears.
  Run(gone, {Answer::Yes, Answer::Ok});
  EXPECT_EQ(Texts().back(), "No such file or directory");
  EXPECT_EQ(prompter.boxes().back().icon, Icon::Warning);
  EXPECT_EQ(state.capture.CallMode, 0);  // no mode is left behind for the main window
  EXPECT_TRUE(window.calls.empty());
}

// Anything but a missing file or folder is unexpected: its number comes first, as the text
// asks for it.
TEST_F(CaptureFileCommandTest, AnOtherErrorShowsItsNumberBeforeTheSystemsText) {
  // A link to itself cannot be opened (a folder, once refused the same way, is now a run).
  const auto loop = dir / "loop.log";
  // Creating the link works because its target need not be readable; opening it makes the system
  // give up with ELOOP.
  std::filesystem::create_symlink(loop, loop);
  Run(loop, {Answer::No});
  // Number and wording are taken from the running system, as both may differ between platforms.
  EXPECT_EQ(Texts().back(), std::to_string(ELOOP) + " " + std::strerror(ELOOP) +
                                "\n予期しないエラーです。この番号と状況を明記の上、"
                                "作者へ電子メールでご報告ください。");
  EXPECT_EQ(prompter.boxes().back().icon, Icon::Stop);
  EXPECT_EQ(state.capture.CallMode, 0);
  EXPECT_TRUE(window.calls.empty());
}

TEST_F(CaptureFileCommandTest, AMissingFolderIsNoUnexpectedError) {
  // The system reports a missing parent folder with the same error as a missing file, so text and
  // icon match the case above.
  Run(dir / "none" / "x.log", {Answer::No});
  EXPECT_EQ(Texts().back(), "No such file or directory");
  EXPECT_EQ(prompter.boxes().back().icon, Icon::Warning);
}

TEST_F(CaptureFileCommandTest, OutOfMemoryKeepsWhatWasListed) {
  // The first row fits and the second throws, so the third sighting is not listed either. The
  // finishing message still follows the memory message, and the windows are enabled again.
  ShortOfMemoryList short_list(1);
  window.list = &short_list;
  const auto log = dir / "today.log";
  WriteBytes(log, ChatLine("NEW00001", "a") + "\n" + ChatLine("NEW00002", "b") + "\n" +
                      ChatLine("NEW00003", "c") + "\n");
  // Filled beforehand so that finding it empty afterwards proves the run cleared it.
  state.capture.PendingText = "pending";
  Run(log, {Answer::No});
  EXPECT_EQ(Texts(), (std::vector<std::string>{General(log), "メモリ不足です。\n取得作業はここまでで中断します。",
                                               Finished(log)}));
  EXPECT_EQ(prompter.boxes()[2].icon, Icon::Stop);
  EXPECT_EQ(short_list.lines.size(), 1u);
  EXPECT_TRUE(state.capture.PendingText.empty());
  EXPECT_EQ(state.capture.CallMode, 0);
  EXPECT_EQ(windows.calls.back(), "enable capture");
}

TEST_F(CaptureFileCommandTest, SeveralFilesAndAFolderAreOneRunUnderOneQuestion) {
  const auto a = dir / "a.log";
  WriteBytes(a, ChatLine("NEW00001", "") + "\n");
  std::filesystem::create_directories(dir / "logs");
  WriteBytes(dir / "logs/b.log", ChatLine("NEW00002", "b") + "\n");
  // In a folder the ID PICK list goes by its name, without a question.
  WriteBytes(dir / "logs/c.LST", Sjis("LST00001\t名前\tm\n"));
  vorn::testing::WriteArchive(dir / "d.zip", vorn::testing::Packing::Zip,
                              {{"d.log", ChatLine("NEW00001", "named") + "\n"}});
  // The suffix counts the other chosen inputs, here the folder and the archive. The files inside
  // them appear in the closing tally, which is why that says 4.
  const std::string label = a.string() + " ほか 2 件";
  RunSeveral({a.string(), (dir / "logs").string(), (dir / "d.zip").string()}, {Answer::Yes});
  EXPECT_EQ(Texts(), (std::vector<std::string>{General(label), Finished(label),
                                               "読み込んだファイル: 4 件\n読み込めなかったファイル: 0 件"}));
  EXPECT_EQ(prompter.boxes().back().icon, Icon::Information);
  ASSERT_EQ(window.own.lines.size(), 3u);  // merged across the inputs
  EXPECT_EQ(window.own.lines[0].substr(7, 8), "NEW00001");
  // The a.log sighting had no handle; the one in the archive supplies "named". The merged row
  // takes it and keeps its first place in the list.
  EXPECT_EQ(window.own.lines[0].substr(16, 5), "named");
  EXPECT_EQ(window.own.lines[1].substr(7, 8), "NEW00002");
  EXPECT_EQ(window.own.lines[2].substr(7, 8), "LST00001");
  EXPECT_EQ(window.caption, label);
  std::vector<std::string> inputs;
  for (const std::string& call : meter.calls) {
    // Six characters are cut, the length of "input ", leaving the name the meter was given.
    if (call.starts_with("input ")) inputs.push_back(call.substr(6));
  }
  // Inputs follow the order of choice, with a folder's files in its place. An archive member is
  // named by the archive path, a colon and the member name.
  EXPECT_EQ(inputs, (std::vector<std::string>{a.string(), (dir / "logs/b.log").string(),
                                              (dir / "logs/c.LST").string(), (dir / "d.zip").string() + ":d.log"}));
  EXPECT_EQ(meter.calls[1], "offer cancel");
  EXPECT_EQ(meter.calls[meter.calls.size() - 2], "100");  // the whole run's bytes
  EXPECT_EQ(state.capture.CallMode, 0);
}

TEST_F(CaptureFileCommandTest, OneArchiveChosenIsReadMemberByMemberUnderItsQuestions) {
  const auto zip = dir / "old.zip";
  vorn::testing::WriteArchive(zip, vorn::testing::Packing::Zip,
                              {{"a.log", ChatLine("NEW00001", "a") + "\n"},
                               {"b.log", ChatLine("NEW00002", "b") + "\n"}});
  Run(zip, {Answer::No});
  // The tally appears although one item was chosen, because the archive held two files to read.
  EXPECT_EQ(Texts(), (std::vector<std::string>{General(zip), Finished(zip),
                                               "読み込んだファイル: 2 件\n読み込めなかったファイル: 0 件"}));
  ASSERT_EQ(window.own.lines.size(), 2u);
  EXPECT_EQ(window.own.lines[1].substr(7, 8), "NEW00002");
  EXPECT_EQ(window.caption, zip.string());
  // One file chosen: the meter shows its percent alone, without names or ｷｬﾝｾﾙ.
  for (const std::string& call : meter.calls) {
    EXPECT_FALSE(call.starts_with("input ") || call == "offer cancel") << call;
  }
}

TEST_F(CaptureFileCommandTest, InputsThatCannotBeReadAreNamedAtTheEnd) {
  std::filesystem::create_directories(dir / "logs");
  WriteBytes(dir / "logs/a.log", ChatLine("NEW00001", "a") + "\n");
  // Has an archive's extension but not its contents, so opening it fails while a.log beside it is
  // still read.
  WriteBytes(dir / "logs/b.lzh", "no archive");
  const std::string folder = (dir / "logs").string();
  RunSeveral({folder}, {Answer::No});
  // A failed input does not stop the run. It is counted, and its path and reason are added below
  // the tally.
  EXPECT_EQ(Texts(), (std::vector<std::string>{General(folder), Finished(folder),
                                               "読み込んだファイル: 1 件\n読み込めなかったファイル: 1 件\n" + folder +
                                                   "/b.lzh: damaged archive: not in a form that can be read"}));
  // One failure is enough to turn the tally's icon from Information to Warning.
  EXPECT_EQ(prompter.boxes().back().icon, Icon::Warning);
  EXPECT_EQ(window.own.lines.size(), 1u);
  EXPECT_EQ(windows.calls.back(), "enable capture");
}

TEST_F(CaptureFileCommandTest, CancelOnTheMeterStopsBetweenInputs) {
  const auto a = dir / "a.log";
  const auto b = dir / "b.log";
  WriteBytes(a, ChatLine("NEW00001", "a") + "\n");
  WriteBytes(b, ChatLine("NEW00002", "b") + "\n");
  // Lets the first input finish and cancels before the second.
  meter.cancel_after = 1;
  RunSeveral({a.string(), b.string()}, {Answer::Yes});
  const std::string label = a.string() + " ほか 1 件";
  // The skipped file counts as neither read nor failed; the added sentence accounts for it.
  EXPECT_EQ(Texts().back(), "読み込んだファイル: 1 件\n読み込めなかったファイル: 0 件\n\n"
                            "ｷｬﾝｾﾙにより、残りのファイルは読み込んでいません。");
  ASSERT_EQ(window.own.lines.size(), 1u);  // what was read stays listed
  EXPECT_EQ(window.own.lines[0].substr(7, 8), "NEW00001");
}

}  // namespace
}  // namespace vorn::tools
