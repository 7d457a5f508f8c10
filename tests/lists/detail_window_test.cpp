/*
 * Drives real DetailWindow objects over detail files in a temporary folder and checks what the
 * user sees, what is asked and which bytes end up on disk. A test typically writes a file, calls
 * Make, acts on child widgets found by object name, then compares Text(), the recorded message
 * boxes and the file. Questions are answered from a queue in prompter_, so an answer has to be
 * queued before the action that asks. Settings, clipboard and prompter are shared by the windows
 * of one test, which is how a second window sees what was stored before it.
 */
#include "lists/detail_window.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "ledger/detail_text.h"
#include "platform/scripted_prompter.h"
#include "support/qt_window_checks.h"
#include "support/test_support.h"
#include "tools/qt_window_placement.h"

namespace vorn::lists {
namespace {

using platform::Answer;
using platform::FontChoice;
using platform::Icon;
using testing::ReadBytes;
using testing::Sjis;
using testing::TempDir;
using testing::WriteBytes;
namespace keys = ledger::keys;

constexpr std::string_view kChangedQuestion = "データが更新されています。\n保存しますか？";

// Remembers what the font dialog was opened with.
class FontRecordingPrompter : public platform::ScriptedPrompter {
 public:
  // Records before passing on, so the arguments are kept whatever the scripted base answers. With
  // no choice queued the base acts as a cancelled dialog, which the font tests rely on.
  std::optional<FontChoice> ChooseFont(const FontChoice& initial, bool with_effects) override {
    font_initial = initial;
    font_with_effects = with_effects;
    return ScriptedPrompter::ChooseFont(initial, with_effects);
  }
  FontChoice font_initial;
  bool font_with_effects = false;
};

class DetailWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(state_.ledger.Open(prompter_, platform::NoUiHooks()), ledger::LoadResult::Loaded); }

  std::filesystem::path DetailPath(std::string_view id = "ABC") const {
    return dir_ / "vorn" / (std::string(id) + ".TXT");
  }

  // A shown window over the detail file of `id`; Open's result in `opened`.
  std::unique_ptr<DetailWindow> Make(std::string_view id = "ABC", std::string_view handle = "taro") {
    // The window is returned even when Open refuses it, still hidden, so a test can call Save or
    // Run on it. `opened` holds the result of the latest Make, so check it before making another
    // window.
    auto window = std::make_unique<DetailWindow>(state_, prompter_, clipboard_, id, handle);
    opened = window->Open();
    if (opened) window->show();
    return window;
  }

  static QPlainTextEdit* TextBox(DetailWindow& w) { return w.findChild<QPlainTextEdit*>("txtBM"); }
  static QAction* Item(DetailWindow& w, const char* name) { return w.findChild<QAction*>(name); }
  // The menu is reached through the undo action, so this depends on that action being a direct
  // child of its QMenu; qobject_cast gives null otherwise.
  static QMenu* EditMenu(DetailWindow& w) { return qobject_cast<QMenu*>(Item(w, "mnuUNDO")->parent()); }

  // Opens the edit menu the way the user does: its items are enabled at that moment.
  static void ShowEditMenu(DetailWindow& w) { emit EditMenu(w)->aboutToShow(); }

  // An edit item chosen from the opened menu.
  static void Choose(DetailWindow& w, const char* name) {
    // trigger() does nothing on a disabled action, and the items are enabled when the menu is
    // about to show, so without this call a choice would be lost.
    ShowEditMenu(w);
    Item(w, name)->trigger();
  }

  static void Type(DetailWindow& w, const QString& keys) { QTest::keyClicks(TextBox(w), keys); }
  // A key whose character QTest cannot name (outside Latin-1).
  static void TypeCharacter(DetailWindow& w, const QString& character) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
    QCoreApplication::sendEvent(TextBox(w), &press);
  }
  static void Key(DetailWindow& w, Qt::Key key) { QTest::keyClick(TextBox(w), key); }
  static void SelectAll(DetailWindow& w) { TextBox(w)->selectAll(); }

  std::string Setting(const ledger::IntKey& key) const {
    // Returns the stored text and not a number, so a test can see a fraction such as "10.5" under
    // an integer key.
    return state_.settings.read_setting_text(key.section, key.key, "", 50);
  }

  // Declaration order matters: state_ is constructed from dir_ and clock_, so both must come
  // before it. Destruction in reverse order takes the state down before the folder object.
  TempDir dir_;
  text::FixedClock clock_{{}};
  tools::AppState state_{dir_.path(), clock_};
  FontRecordingPrompter prompter_;
  platform::MemoryClipboard clipboard_;
  bool opened = false;
};

TEST_F(DetailWindowTest, AnIdWithoutAFileOpensEmptyAndClosingWritesNothing) {
  auto w = Make();
  ASSERT_TRUE(opened);
  EXPECT_EQ(w->Text(), "");
  w->close();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(prompter_.boxes().empty());
  EXPECT_FALSE(std::filesystem::exists(DetailPath()));
}

TEST_F(DetailWindowTest, CaptionPanelAndMenusAreAsStored) {
  // The handle goes in as CP932 bytes and comes out as Unicode. The blanks round both values are
  // dropped, so they join as "ABC 太郎".
  auto w = Make(" ABC  ", Sjis(" 太郎 "));
  EXPECT_EQ(w->windowTitle(), "Vornbook ～詳細～");
  EXPECT_EQ(w->findChild<QLabel*>("pnlBM")->text(), "ABC 太郎");
  QStringList titles;
  for (QAction* menu : w->findChild<QMenuBar*>()->actions()) titles << menu->text();
  EXPECT_EQ(titles, (QStringList{"ファイル(&Fﾊ)", "編集(&Eｲ)", "設定(&Sﾄ)"}));
  EXPECT_EQ(Item(*w, "mnuSAVE")->text(), "保存(&Sﾄ)");
  EXPECT_EQ(Item(*w, "mnuFONT")->text(), "フォント設定(&Fﾊ)...");
  QStringList edit;
  for (QAction* item : EditMenu(*w)->actions()) edit << (item->isSeparator() ? "-" : item->text());
  EXPECT_EQ(edit, (QStringList{"やり直し(&Uﾅ)", "-", "切り取り(&Tｶ)", "コピー(&Cｿ)",
                               "張り付け(&Pｾ)", "削除(&Dｼ)"}));
  for (const char* name : {"mnuUNDO", "mnuCUT", "mnuCOPY", "mnuPASTE", "mnuDELETE"}) {
    EXPECT_FALSE(Item(*w, name)->isEnabled()) << name;
  }
  // The picture, or its word when the picture is missing.
  auto* save = w->findChild<QPushButton*>("cmdBMSAVE");
  EXPECT_TRUE(!save->icon().isNull() || save->text() == "保存");
}

TEST_F(DetailWindowTest, OpeningAndClosingWithoutChangesAsksNothingAndKeepsTheFile) {
  WriteBytes(DetailPath(), Sjis("一行目\r\n二行目"));
  auto w = Make();
  // The last line has no line end in the file but gets one in the window. That addition does not
  // count as a change: no question comes and the bytes stay as they were.
  EXPECT_EQ(w->Text(), "一行目\n二行目\n");
  w->close();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(prompter_.boxes().empty());
  EXPECT_EQ(ReadBytes(DetailPath()), Sjis("一行目\r\n二行目"));
}

TEST_F(DetailWindowTest, SavingAfterAnEditEndsEveryLineWithCrLfAndOneMore) {
  WriteBytes(DetailPath(), "one\r\ntwo");
  auto w = Make();
  // The loaded text is "one\ntwo\n" with the cursor behind it, so x forms a third line. Each \n is
  // written as CR LF, and one more CR LF closes the text.
  Type(*w, "x");
  prompter_.QueueAnswers({Answer::Yes});
  w->close();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(prompter_.MessageTexts(), (std::vector<std::string>{std::string(kChangedQuestion)}));
  EXPECT_EQ(prompter_.boxes()[0].icon, Icon::Question);
  EXPECT_EQ(prompter_.boxes()[0].buttons, platform::Buttons::YesNoCancel);
  EXPECT_EQ(ReadBytes(DetailPath()), "one\r\ntwo\r\nx\r\n");  // typed at the end
}

// Yes overwrites the file with the window's text, No drops the window's text for the file's, and
// Cancel leaves both as they are. Save returns true just for Yes.
TEST_F(DetailWindowTest, ASaveOverAFileChangedByAnotherProcessAsksFirst) {
  struct Case {
    Answer answer;
    std::string file_after;  // what the detail file holds after the save
    QString shown_after;     // what the window shows
    bool saved;
  };
  // The shown text "mine\nold\n" already ends in a line end and the save adds its own, so the file
  // ends in two CR LF.
  for (const Case& c : {Case{Answer::Yes, "mine\r\nold\r\n\r\n", "mine\nold\n", true},
                        Case{Answer::No, "old\r\ntheirs\r\n", "old\ntheirs\n", false},
                        Case{Answer::Cancel, "old\r\ntheirs\r\n", "mine\nold\n", false}}) {
    WriteBytes(DetailPath(), "old\r\n");
    prompter_.Clear();
    auto w = Make();
    TextBox(*w)->moveCursor(QTextCursor::Start);
    TextBox(*w)->insertPlainText("mine\n");
    WriteBytes(DetailPath(), "old\r\ntheirs\r\n");  // a CLI run appends a note meanwhile
    prompter_.QueueAnswers({c.answer});
    EXPECT_EQ(w->Save(), c.saved);
    EXPECT_EQ(prompter_.MessageTexts(), std::vector<std::string>{ledger::messages::DetailFileChangedQuestion(DetailPath())});
    EXPECT_EQ(prompter_.boxes()[0].icon, Icon::Question);
    EXPECT_EQ(prompter_.boxes()[0].buttons, platform::Buttons::YesNoCancel);
    EXPECT_EQ(ReadBytes(DetailPath()), c.file_after);
    EXPECT_EQ(w->Text(), c.shown_after);
    // Whatever was chosen, the next save compares with what the window last saw.
    EXPECT_EQ(w->IsChanged(), c.answer == Answer::Cancel);
    w->close();
  }
  // Unchanged underneath: no question.
  WriteBytes(DetailPath(), "old\r\n");
  prompter_.Clear();
  auto w = Make();
  Type(*w, "x");
  EXPECT_TRUE(w->Save());
  // The second call finds the window's own first write on disk. It must not be taken for a change
  // by another process, or a question would appear.
  EXPECT_TRUE(w->Save());
  EXPECT_TRUE(prompter_.boxes().empty());
}

TEST_F(DetailWindowTest, TheCloseQuestionNoCloses_CancelStays) {
  WriteBytes(DetailPath(), "keep\r\n");
  auto w = Make();
  Type(*w, "x");
  prompter_.QueueAnswers({Answer::Cancel});
  w->close();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->Text(), "keep\nx");
  prompter_.QueueAnswers({Answer::No});
  w->close();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(ReadBytes(DetailPath()), "keep\r\n");
}

TEST_F(DetailWindowTest, RunIsModalAndEndsWithTheClose) {
  WriteBytes(DetailPath(), "text\r\n");
  DetailWindow w(state_, prompter_, clipboard_, "ABC", "taro");
  // Run blocks in its own event loop, so the steps have to be scheduled beforehand; the zero timer
  // fires once that loop runs.
  QTimer::singleShot(0, &w, [&] {
    EXPECT_TRUE(w.isModal());
    EXPECT_EQ(w.Text(), "text\n");
    QTest::keyClicks(TextBox(w), "x");
    // Queued before Escape, because the question is asked and answered inside that key click.
    prompter_.QueueAnswers({Answer::Yes});
    QTest::keyClick(TextBox(w), Qt::Key_Escape);  // the same close, with its question
  });
  EXPECT_EQ(w.Run(), QDialog::Rejected);
  EXPECT_EQ(prompter_.MessageTexts(), (std::vector<std::string>{std::string(kChangedQuestion)}));
  EXPECT_EQ(ReadBytes(DetailPath()), "text\r\nx\r\n");
}

TEST_F(DetailWindowTest, OpensWithTheFocusInTheTextAtItsEnd) {
  WriteBytes(DetailPath(), "one\r\ntwo\r\n");
  auto w = Make();
  // QApplication::focusWidget() is null while no window of the application is active, so the
  // window is activated first.
  testing::Activate(*w);
  EXPECT_EQ(QApplication::focusWidget(), TextBox(*w));
  QTest::keyClicks(QApplication::focusWidget(), "x");
  EXPECT_EQ(w->Text(), "one\ntwo\nx");
}

TEST_F(DetailWindowTest, TheSaveButtonWritesAndTheTextCountsAsSaved) {
  auto w = Make();
  Type(*w, "abc");
  QTest::mouseClick(w->findChild<QPushButton*>("cmdBMSAVE"), Qt::LeftButton);
  EXPECT_EQ(ReadBytes(DetailPath()), "abc\r\n");
  EXPECT_FALSE(w->IsChanged());
  w->close();
  EXPECT_TRUE(prompter_.boxes().empty());
}

TEST_F(DetailWindowTest, FilesOf29999BytesLoadAnd30000AreRefused) {
  WriteBytes(DetailPath(), std::string(29999, 'x'));
  auto loaded = Make();
  EXPECT_TRUE(opened);
  // 29999 characters without a line end gain one in the window, which makes 30000 there. The limit
  // applies to the bytes of the file, not to this length.
  EXPECT_EQ(loaded->Text().size(), 29999 + 1);

  WriteBytes(DetailPath(), std::string(30000, 'x'));
  auto refused = Make();
  EXPECT_FALSE(opened);
  EXPECT_EQ(prompter_.MessageTexts(),
            (std::vector<std::string>{"サイズが大きすぎて、読み込めません。\n" + DetailPath().string() +
                                      " をエディタ等を使って、サイズを小さくしてください。"}));
  EXPECT_EQ(prompter_.boxes()[0].icon, Icon::Warning);
  EXPECT_EQ(refused->Run(), QDialog::Rejected);  // refused again, without the event loop
}

TEST_F(DetailWindowTest, ATextTooLargeToSaveIsNotWrittenAndTheWindowStays) {
  WriteBytes(DetailPath(), "old\r\n");
  auto w = Make();
  // 29998 characters plus the closing CR LF would make a file of 30000 bytes, the size that
  // loading refuses. The refused save also stops the close.
  TextBox(*w)->setPlainText(QString(29998, 'y'));
  prompter_.QueueAnswers({Answer::Yes});
  w->close();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(prompter_.MessageTexts(),
            (std::vector<std::string>{std::string(kChangedQuestion), "サイズが大きすぎます。"}));
  EXPECT_EQ(ReadBytes(DetailPath()), "old\r\n");
}

TEST_F(DetailWindowTest, AFailedSaveIsReportedAndLosesNothing) {
  auto w = Make();
  Type(*w, "precious");
  // Removing the folder makes the write fail with ENOENT, the reason quoted in the second message.
  std::filesystem::remove_all(dir_ / "vorn");
  prompter_.QueueAnswers({Answer::Yes});
  w->close();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->Text(), "precious");
  ASSERT_EQ(prompter_.MessageTexts().size(), 2u);
  EXPECT_EQ(prompter_.MessageTexts()[1], ledger::messages::DetailFileNotWritten(DetailPath(), std::strerror(ENOENT)));
  std::filesystem::create_directory(dir_ / "vorn");
  EXPECT_TRUE(w->Save());
  EXPECT_EQ(ReadBytes(DetailPath()), "precious\r\n");
}

TEST_F(DetailWindowTest, TypedCharactersWithoutCp932FormAreRefusedOnSaving) {
  auto w = Make();
  Type(*w, "ok ");
  // One character outside the 16-bit range, which a QString holds as a surrogate pair; CP932 has
  // no form for it.
  TypeCharacter(*w, QString::fromUtf8("\xF0\x9F\x98\x80"));
  EXPECT_EQ(w->Text(), QString::fromUtf8("ok \xF0\x9F\x98\x80"));
  // The refusal comes on saving, not while typing. Nothing is written, not even the "ok " that
  // would convert, and the text still counts as changed.
  EXPECT_FALSE(w->Save());
  EXPECT_EQ(prompter_.MessageTexts(),
            (std::vector<std::string>{ledger::messages::NoCp932Form("\xF0\x9F\x98\x80")}));
  EXPECT_FALSE(std::filesystem::exists(DetailPath()));
  EXPECT_TRUE(w->IsChanged());
}

TEST_F(DetailWindowTest, AFileThatIsNotCp932IsShownAndLeftAlone) {
  // Bytes that do not decode show as U+FFFD, while 漢 in the same line still reads correctly. The
  // shown text cannot reproduce the file, so an unchanged close must leave the bytes alone.
  const std::string bytes = "abc\x81\r\n\xFF\xFD" + Sjis("漢") + "\r\n";
  WriteBytes(DetailPath(), bytes);
  auto w = Make();
  ASSERT_TRUE(opened);
  EXPECT_TRUE(w->Text().contains(QChar(0xFFFD)));
  EXPECT_TRUE(w->Text().contains("漢"));
  w->close();
  EXPECT_TRUE(prompter_.boxes().empty());
  EXPECT_EQ(ReadBytes(DetailPath()), bytes);
}

TEST_F(DetailWindowTest, AUtf8FileIsShownAsItIsAndSavedAsCp932) {
  // The byte order mark is consumed on loading and does not show up in the text. After the save
  // the file is CP932 without the mark, so its encoding changes with the save.
  WriteBytes(DetailPath(), "\xEF\xBB\xBF" "会議室で会った\r\n");
  auto w = Make();
  ASSERT_TRUE(opened);
  EXPECT_EQ(w->Text(), QString::fromUtf8("会議室で会った\n"));
  Type(*w, "x");
  ASSERT_TRUE(w->Save());
  EXPECT_EQ(ReadBytes(DetailPath()), Sjis("会議室で会った") + "\r\nx\r\n");
}

TEST_F(DetailWindowTest, UndoRestoresTheTextBeforeTheLatestKeyOnce) {
  WriteBytes(DetailPath(), "abc\r\n");
  auto w = Make();
  TextBox(*w)->moveCursor(QTextCursor::End);
  // The text before each key is "abc\n" for d, "abc\nd" for Return and "abc\nd\n" for e. The undo
  // has one level, so the last of these comes back and nothing is left to undo.
  Type(*w, "d");
  Key(*w, Qt::Key_Return);
  Type(*w, "e");
  EXPECT_EQ(w->Text(), "abc\nd\ne");
  ShowEditMenu(*w);
  EXPECT_TRUE(Item(*w, "mnuUNDO")->isEnabled());
  Choose(*w, "mnuUNDO");
  EXPECT_EQ(w->Text(), "abc\nd\n");
  ShowEditMenu(*w);
  EXPECT_FALSE(Item(*w, "mnuUNDO")->isEnabled());
  EXPECT_FALSE(w->CanUndo());
}

TEST_F(DetailWindowTest, BackspaceAndEnterTakeTheUndo_DeleteAndCursorKeysDoNot) {
  WriteBytes(DetailPath(), "abc\r\n");
  auto w = Make();
  Key(*w, Qt::Key_Right);
  Key(*w, Qt::Key_End);
  EXPECT_FALSE(w->CanUndo());
  // Backspace at the end removes the closing line end: "abc\n" becomes "abc", and the undo brings
  // it back.
  Key(*w, Qt::Key_Backspace);
  EXPECT_TRUE(w->CanUndo());
  w->Undo();
  EXPECT_EQ(w->Text(), "abc\n");
  Key(*w, Qt::Key_Home);
  // Delete takes the a, so the undo must have left the cursor in the first line. It changes the
  // text but gives no undo step, and the earlier step was spent by Undo.
  Key(*w, Qt::Key_Delete);
  EXPECT_EQ(w->Text(), "bc\n");
  EXPECT_FALSE(w->CanUndo());
  Key(*w, Qt::Key_Enter);
  EXPECT_TRUE(w->CanUndo());
}

TEST_F(DetailWindowTest, TypingIntoAnEmptyTextCanBeUndone) {
  auto w = Make();
  Type(*w, "a");
  // An empty text before the key must count as an undo step too; treating an empty copy as "no
  // undo" would fail here.
  EXPECT_TRUE(w->CanUndo());
  w->Undo();
  EXPECT_EQ(w->Text(), "");
}

TEST_F(DetailWindowTest, EditItemsFollowSelectionClipboardAndUndo) {
  WriteBytes(DetailPath(), "abc\r\n");
  auto w = Make();
  ShowEditMenu(*w);
  for (const char* name : {"mnuUNDO", "mnuCUT", "mnuCOPY", "mnuPASTE", "mnuDELETE"}) {
    EXPECT_FALSE(Item(*w, name)->isEnabled()) << name;
  }
  SelectAll(*w);
  // Selection and clipboard text together enable four items at the next opening of the menu. Undo
  // stays disabled, as neither changes the text.
  clipboard_.SetText("clip");
  ShowEditMenu(*w);
  for (const char* name : {"mnuCUT", "mnuCOPY", "mnuPASTE", "mnuDELETE"}) {
    EXPECT_TRUE(Item(*w, name)->isEnabled()) << name;
  }
  EXPECT_FALSE(Item(*w, "mnuUNDO")->isEnabled());
}

TEST_F(DetailWindowTest, CutCopyPasteAndDeleteGoThroughTheClipboardWithUndo) {
  WriteBytes(DetailPath(), "one\r\ntwo\r\n");
  auto w = Make();
  SelectAll(*w);
  Choose(*w, "mnuCOPY");
  EXPECT_EQ(clipboard_.Text(), "one\ntwo\n");
  EXPECT_FALSE(w->CanUndo());

  Choose(*w, "mnuCUT");
  EXPECT_EQ(w->Text(), "");
  Choose(*w, "mnuUNDO");
  EXPECT_EQ(w->Text(), "one\ntwo\n");

  clipboard_.SetText("A\r\nB");  // CR LF from another program: one line end each
  TextBox(*w)->moveCursor(QTextCursor::End);
  Choose(*w, "mnuPASTE");
  EXPECT_EQ(w->Text(), "one\ntwo\nA\nB");
  w->Undo();
  EXPECT_EQ(w->Text(), "one\ntwo\n");

  SelectAll(*w);
  Choose(*w, "mnuDELETE");
  EXPECT_EQ(w->Text(), "");
  w->Undo();
  EXPECT_EQ(w->Text(), "one\ntwo\n");

  // The text box's own keys take the same paths.
  SelectAll(*w);
  QTest::keyClick(TextBox(*w), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(w->Text(), "");
  // The clipboard was last set to "A\r\nB", so this shows that Ctrl+X wrote its text to
  // clipboard_.
  EXPECT_EQ(clipboard_.Text(), "one\ntwo\n");
  QTest::keyClick(TextBox(*w), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(w->Text(), "one\ntwo\n");
}

TEST_F(DetailWindowTest, AHugeClipboardTextIsRefused) {
  auto w = Make();
  Type(*w, "keep");
  clipboard_.SetText(std::string(70000, 'z'));
  w->Paste();
  EXPECT_EQ(prompter_.MessageTexts(),
            (std::vector<std::string>{
                "クリップボードに収納されている文字列のサイズが大きすぎて、取り込みが出来ません。"}));
  EXPECT_EQ(w->Text(), "keep");
}

TEST_F(DetailWindowTest, TheOnTopItemTogglesTheBandAndItsSetting) {
  auto w = Make();
  QAction* top = Item(*w, "mnuTOP");
  const QRect place = w->geometry();
  EXPECT_FALSE(top->isChecked());
  top->trigger();
  EXPECT_TRUE(top->isChecked());
  EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // Changing window flags hides a widget in Qt, so the toggle has to show the window again, and in
  // its old place.
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->geometry(), place);
  EXPECT_EQ(Setting(keys::TopDetailWindow), "1");
  top->trigger();
  EXPECT_FALSE(top->isChecked());
  EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(Setting(keys::TopDetailWindow), "0");

  state_.settings.Write(keys::TopDetailWindow, 1);
  auto again = Make();
  EXPECT_TRUE(Item(*again, "mnuTOP")->isChecked());
  EXPECT_TRUE(again->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(DetailWindowTest, TheFontDialogSetsAndStoresAllSevenValues) {
  auto w = Make();
  EXPECT_EQ(TextBox(*w)->font().pointSizeF(), 16);
  // Bold and underline are on, italic and strike-out off. The colour keeps red in its low byte, so
  // 255 is pure red, QColor(255, 0, 0).
  FontChoice chosen{"Serif", 10.5, true, false, true, false, 255};
  prompter_.Queue(chosen);
  Item(*w, "mnuFONT")->trigger();
  EXPECT_TRUE(prompter_.font_with_effects);
  EXPECT_EQ(prompter_.font_initial.family, "ＭＳ ゴシック");
  EXPECT_EQ(prompter_.font_initial.point_size, 16);
  EXPECT_EQ(TextBox(*w)->font().pointSizeF(), 10.5);
  EXPECT_TRUE(TextBox(*w)->font().bold());
  EXPECT_TRUE(TextBox(*w)->font().underline());
  EXPECT_EQ(TextBox(*w)->palette().color(QPalette::Text), QColor(255, 0, 0));
  EXPECT_EQ(Setting(keys::DetailFontSize), "10.5");
  EXPECT_EQ(state_.settings.Read(keys::DetailFontName), "Serif");
  // Flags are stored as -1 for true and 0 for false.
  EXPECT_EQ(Setting(keys::DetailFontBold), "-1");
  EXPECT_EQ(Setting(keys::DetailFontItalic), "0");
  EXPECT_EQ(Setting(keys::DetailFontUnderline), "-1");
  EXPECT_EQ(Setting(keys::DetailFontStrikethru), "0");
  EXPECT_EQ(state_.settings.Read(keys::DetailForeColor), "255");

  // The size with a fraction opens as its integer part next time.
  auto next = Make();
  EXPECT_EQ(TextBox(*next)->font().pointSizeF(), 10);
  EXPECT_TRUE(TextBox(*next)->font().bold());

  // Cancel changes nothing.
  Item(*next, "mnuFONT")->trigger();
  EXPECT_EQ(Setting(keys::DetailFontSize), "10.5");
}

TEST_F(DetailWindowTest, ASizeTheDialogCannotTakeOpensItAt16) {
  // A stored size of 0 is no usable start value for the dialog, so 16 stands in, the size also
  // used when nothing is stored.
  state_.settings.Write(keys::DetailFontSize, 0);
  auto w = Make();
  Item(*w, "mnuFONT")->trigger();
  EXPECT_EQ(prompter_.font_initial.point_size, 16);
}

TEST_F(DetailWindowTest, ASystemColourIsStoredUnchanged) {
  auto w = Make();
  FontChoice chosen = prompter_.font_initial;
  chosen.family = "Serif";
  chosen.point_size = 12;
  // The high bit is set; stored as a signed 32-bit number this is 2147483656 - 4294967296 =
  // -2147483640.
  chosen.color = 0x80000008;
  prompter_.Queue(chosen);
  w->ChooseFont();
  EXPECT_EQ(state_.settings.Read(keys::DetailForeColor), "-2147483640");
  EXPECT_EQ(Setting(keys::DetailFontSize), "12");
}

TEST_F(DetailWindowTest, PlacementIsReadAndWrittenInTwipsUnlessMinimised) {
  // A twip is 1/1440 inch, so 4320 by 2880 asks for three by two inches.
  state_.settings.Write(keys::MemoLeft, 1440);
  state_.settings.Write(keys::MemoTop, 720);
  state_.settings.Write(keys::MemoWidth, 4320);
  state_.settings.Write(keys::MemoHeight, 2880);
  auto w = Make();
  EXPECT_EQ(w->width(), tools::TwipsToPixels(*w, 4320));
  EXPECT_EQ(w->height(), tools::TwipsToPixels(*w, 2880));
  // A marker value: finding 4320 again after the close proves that the window wrote its size and
  // the setting was not just left over.
  state_.settings.Write(keys::MemoWidth, 1);
  w->close();
  EXPECT_EQ(state_.settings.Read(keys::MemoWidth), 4320);
  EXPECT_EQ(state_.settings.Read(keys::MemoHeight), 2880);

  auto minimised = Make();
  minimised->showMinimized();
  // Here the marker must survive, because a minimised window writes no size.
  state_.settings.Write(keys::MemoWidth, 1);
  minimised->close();
  EXPECT_EQ(state_.settings.Read(keys::MemoWidth), 1);
}

TEST_F(DetailWindowTest, TheLayoutFollowsTheWindowAndKeepsAMinimumHeight) {
  auto w = Make();
  w->resize(tools::TwipsToPixels(*w, 6000), tools::TwipsToPixels(*w, 4000));
  auto* panel = w->findChild<QLabel*>("pnlBM");
  EXPECT_EQ(panel->width(), w->width() - tools::TwipsToPixels(*w, 680));
  QPlainTextEdit* box = TextBox(*w);
  EXPECT_EQ(box->width(), w->width());
  // QRect::bottom() is the last row inside, top + height - 1, hence the minus one.
  EXPECT_EQ(box->geometry().bottom(), w->height() - 1);
  w->resize(w->width(), 10);
  EXPECT_GE(w->height(), tools::TwipsToPixels(*w, 1170));
}

TEST_F(DetailWindowTest, EveryMenuTitleShowsAtTheDefaultAndTheSmallestSize) {
  auto w = Make();
  auto* bar = w->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 3);
  // The list is built before the first resize, so its first entry is the default size. QSize(1, 1)
  // is a request that the window's minimum raises to the smallest size.
  for (const QSize size : {w->size(), QSize(1, 1)}) {
    w->resize(size);
    QCoreApplication::processEvents();
    for (QAction* menu : bar->actions()) {
      const QRect place = bar->actionGeometry(menu);
      EXPECT_LE(place.right(), bar->width() - 1) << menu->text().toStdString() << " at width " << w->width();
    }
    // Qt's menu bar moves titles that do not fit behind a button of this name. It may be absent or
    // hidden; both mean that the titles fit.
    auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    EXPECT_TRUE(extension == nullptr || !extension->isVisible()) << "at width " << w->width();
  }
}

TEST_F(DetailWindowTest, AnIdThatGetsNoDetailFileIsRefused) {
  const std::string blank = "空白字が含まれているＩＤデータは、詳細ウインドウを使用できません。";
  const std::string unsafe =
      "このＩＤは詳細データのファイル名に使えない文字を含むため、詳細ウインドウを使用できません。";
  // \x81\x40 is the full-width blank in CP932 and counts as a blank too. The literal is split
  // after it because B is a hexadecimal digit and would otherwise become part of the escape.
  const std::pair<std::string_view, std::string> cases[] = {
      {"A B", blank}, {"A\x81\x40" "B", blank}, {"..", unsafe}, {"../../zz", unsafe}, {"a/b", unsafe}};
  for (const auto& [id, message] : cases) {
    prompter_.Clear();
    auto w = Make(id);
    EXPECT_FALSE(opened) << id;
    EXPECT_EQ(prompter_.MessageTexts(), (std::vector<std::string>{message})) << id;
    // A window whose Open was refused also refuses to save.
    EXPECT_FALSE(w->Save());
  }
}

}  // namespace
}  // namespace vorn::lists
