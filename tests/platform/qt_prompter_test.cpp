/*
 * Drives the dialogs of QtPrompter in a running Qt session and checks what they show, where they
 * stand and what each call returns. A prompter call blocks in the event loop of its dialog, so a
 * test first arms a callback with WhenModalOpens and only then makes the call. The callback reads
 * the open dialog, copies what it finds into locals of the test and closes the dialog, which lets
 * the call return. The placement tests add a main window with a strip and measure each box through
 * BoxFrameWhile.
 */
#include "platform/qt_prompter.h"
#include "platform/qt_box_placement.h"
#include "platform/qt_fonts.h"
#include "platform/qt_translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QPushButton>
#include <QScreen>
#include <QFontDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QTreeView>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vorn::platform {
namespace {

// Runs `act` on the modal dialog once it is open.
void WhenModalOpens(std::function<void(QWidget*)> act) {
  // Has no parent, as it must outlive this function, which returns before the dialog exists.
  // Follow each arming with a call that opens a dialog: a timer still waiting would act on the
  // next modal widget of a later step.
  auto* timer = new QTimer;
  timer->setInterval(10);
  // `act` is captured by value, since the caller's temporary is gone by the first tick.
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      // Stopped before `act` runs: an action may raise a further box, and in that nested event
      // loop a running timer would fire again and act twice.
      timer->stop();
      // Deferred, because the timer is the sender of the signal being handled and owns the
      // connection that holds this lambda.
      timer->deleteLater();
      act(modal);
    }
  });
  timer->start();
}

TEST(QtPrompter, MessageBoxesCarryTheTitleTheIconAndTheButtons) {
  QtPrompter prompter;
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  // Capturing locals by reference works because Message returns only after the box has closed.
  WhenModalOpens([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = static_cast<int>(box->buttons().size());
    // A real click, so the result passes through the mapping from Qt's button to Answer.
    box->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(prompter.Message("一行目\n二行目", Icon::Question, Buttons::YesNo), Answer::No);
  EXPECT_EQ(title, QStringLiteral("Vornbook"));
  EXPECT_EQ(text, QStringLiteral("一行目\n二行目"));
  EXPECT_EQ(icon, QMessageBox::Question);
  EXPECT_EQ(buttons, 2);

  // Armed again, as one arming serves one dialog.
  WhenModalOpens([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    icon = box->icon();
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(prompter.Message("停止", Icon::Stop, Buttons::Ok), Answer::Ok);
  EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST(QtPrompter, StandardButtonsSpeakJapanese) {
  ASSERT_TRUE(InstallJapaneseTranslations());
  QtPrompter prompter;
  QString yes, no;
  WhenModalOpens([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    // The texts keep the `&` that marks the shortcut letter, so the expected strings below contain
    // it too.
    yes = box->button(QMessageBox::Yes)->text();
    no = box->button(QMessageBox::No)->text();
    box->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(prompter.Message("よろしいですか？", Icon::Question, Buttons::YesNo), Answer::No);
  EXPECT_EQ(no, QStringLiteral("いいえ(&N)"));
  EXPECT_EQ(yes, QStringLiteral("はい(&Y)"));
}

// The file dialog speaks Japanese in its type column too, and fits its size and type columns.
TEST(QtPrompter, TheFileDialogNamesFoldersInJapaneseAndFitsItsColumns) {
  ASSERT_TRUE(InstallJapaneseTranslations());
  EXPECT_EQ(QFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("フォルダー"));
  QtPrompter prompter;
  std::vector<QHeaderView::ResizeMode> modes;
  WhenModalOpens([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    // "treeView" is the object name Qt gives the detail list of its own file dialog; a native
    // dialog would have no such child.
    auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(details, nullptr);
    // The modes are copied while the dialog is open, so the checks after the call do not depend on
    // its header still existing.
    for (int column = 0; column < details->header()->count(); ++column) {
      modes.push_back(details->header()->sectionResizeMode(column));
    }
    dialog->reject();
  });
  EXPECT_EQ(prompter.OpenFile({"全てのﾌｧｲﾙ(*.*)|*.*", QDir::tempPath().toStdString()}), std::nullopt);
  // Guards the index below and makes sure the loop over the later columns has something to check.
  ASSERT_GE(modes.size(), 3u);
  EXPECT_EQ(modes[0], QHeaderView::Stretch);
  for (size_t k = 1; k < modes.size(); ++k) EXPECT_EQ(modes[k], QHeaderView::ResizeToContents) << k;
}

// A line of a box breaks only at its line end, never inside a Japanese word.
TEST(QtPrompter, ABoxLineBreaksOnlyWhereItEnds) {
  QtPrompter prompter;
  const QString text = QStringLiteral(
      "詳細ウインドウで編集中のデータがあります。詳細ウインドウを閉じてから、ご使用ください。\n"
      "ハンドルは登録できます。");
  int label_width = 0, longest = 0, height = 0, line_height = 0;
  WhenModalOpens([&](QWidget* w) {
    // The name Qt gives the text label inside a message box.
    auto* label = w->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    const QFontMetrics metrics(label->font());
    // Sections 0 to 0 are the first line alone, the longer of the two. It is measured unwrapped in
    // the label's own font, so a label at least this wide has not had to break it.
    longest = metrics.horizontalAdvance(text.section(QLatin1Char('\n'), 0, 0));
    label_width = label->width();
    height = label->height();
    line_height = metrics.lineSpacing();
    qobject_cast<QDialog*>(w)->accept();
  });
  prompter.Inform(text.toStdString());
  EXPECT_GE(label_width, longest);
  EXPECT_LT(height, 3 * line_height);  // two lines, no third from a break
}

// The printer set-up stores the set-up and prints nothing: its button says OK.
TEST(QtPrompter, ThePrinterSetUpIsAcceptedWithOk) {
  ASSERT_TRUE(InstallJapaneseTranslations());
  QtPrompter prompter;
  QStringList texts;
  WhenModalOpens([&](QWidget* w) {
    // The search goes through all levels of children, so the test does not depend on where the
    // print dialog nests its buttons.
    for (auto* buttons : w->findChildren<QDialogButtonBox*>()) {
      for (QAbstractButton* b : buttons->buttons()) texts << b->text();
    }
    qobject_cast<QDialog*>(w)->reject();
  });
  EXPECT_FALSE(prompter.SetUpPrinter());
  EXPECT_TRUE(texts.contains(QStringLiteral("OK"))) << texts.join(QLatin1Char('|')).toStdString();
  // Together with the check above, this shows that the caption was replaced, not that an OK button
  // was added beside the printing one.
  EXPECT_FALSE(texts.contains(QStringLiteral("印刷(&P)")));
}

// Sizes are compared exactly, so 10.5 coming back as 11 fails. The family is added to the messages
// to tell which case of a loop went wrong.
void ExpectSameFont(const FontChoice& a, const FontChoice& b) {
  EXPECT_EQ(a.family, b.family);
  EXPECT_EQ(a.point_size, b.point_size) << a.family;
  EXPECT_EQ(a.bold, b.bold) << a.family;
  EXPECT_EQ(a.italic, b.italic) << a.family;
  EXPECT_EQ(a.underline, b.underline) << a.family;
  EXPECT_EQ(a.strikeout, b.strikeout) << a.family;
}

// A family is found by any of its names, whichever language the font database lists it in.
TEST(QtFonts, AFamilyIsKnownByEveryName) {
  EXPECT_TRUE(FamilyNames(QStringLiteral("IPAゴシック")).contains(QStringLiteral("IPAGothic")));
  EXPECT_TRUE(FamilyNames(QStringLiteral("IPAGothic")).contains(QStringLiteral("IPAゴシック")));
  // An unknown family yields itself as its one name, not an empty list.
  EXPECT_EQ(FamilyNames(QStringLiteral("No Such Family")), QStringList{QStringLiteral("No Such Family")});
  EXPECT_EQ(InstalledFamily(QStringLiteral("IPAゴシック")), QStringLiteral("IPAGothic"));
}

TEST(QtPrompter, FontDialogOpensOnTheCurrentFontAndOkWritesItBack) {
  // Each case holds the stored font and what the dialog should open on. The first is stored as
  // 10.5 points but opens at 11 in IPAGothic; accepted unchanged, it must still come back as 10.5
  // under its stored name, so neither the rounding nor the substitute family may leak into the
  // result.
  const struct {
    FontChoice font;
    QString opens_on;
    int opens_at;
  } cases[] = {
      {{"ＭＳ ゴシック", 10.5, true, true, false, false, 0}, QStringLiteral("IPAGothic"), 11},
      {{"ＭＳ 明朝", 8, false, false, true, true, 0}, QStringLiteral("IPAMincho"), 8},
      {{"MS PGothic", 12, false, true, false, false, 0}, QStringLiteral("IPAPGothic"), 12},
      {{"IPAGothic", 9, false, false, false, false, 0}, QStringLiteral("IPAGothic"), 9},
      // The Japanese name of the family, as it is listed (and stored) under ja_JP.
      {{"IPAゴシック", 9, false, false, false, false, 0}, QStringLiteral("IPAGothic"), 9},
      {{"IPA明朝", 12, false, false, false, false, 0}, QStringLiteral("IPAMincho"), 12},
  };
  QtPrompter prompter;
  for (const auto& c : cases) {
    QFont opened;
    WhenModalOpens([&](QWidget* w) {
      auto* dialog = qobject_cast<QFontDialog*>(w);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Vornbook"));
      opened = dialog->currentFont();
      dialog->accept();
    });
    const std::optional<FontChoice> chosen = prompter.ChooseFont(c.font, false);
    EXPECT_EQ(opened.family(), c.opens_on);
    EXPECT_EQ(opened.pointSize(), c.opens_at) << c.font.family;
    EXPECT_EQ(opened.underline(), c.font.underline) << c.font.family;
    // Stops the test before an empty optional is dereferenced.
    ASSERT_TRUE(chosen.has_value());
    ExpectSameFont(*chosen, c.font);
  }

  // A change is written as chosen; what was left as it was keeps its stored value.
  WhenModalOpens([](QWidget* w) {
    auto* dialog = qobject_cast<QFontDialog*>(w);
    QFont other = dialog->currentFont();
    // Only the size is touched. The dialog opened on the substitute family, so the result shows
    // whether that family is mistaken for a choice: 14 must replace 10.5, while the stored name
    // and bold stay.
    other.setPointSize(14);
    dialog->setCurrentFont(other);
    dialog->accept();
  });
  const std::optional<FontChoice> resized =
      prompter.ChooseFont({"ＭＳ ゴシック", 10.5, true, false, false, false, 0}, false);
  ASSERT_TRUE(resized.has_value());
  ExpectSameFont(*resized, {"ＭＳ ゴシック", 14, true, false, false, false, 0});

  // Cancel gives no font at all, unlike OK without a change, which gives the stored one back.
  WhenModalOpens([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_EQ(prompter.ChooseFont({"ＭＳ ゴシック", 9}, false), std::nullopt);
}

// A main window with an entry strip that its boxes leave uncovered.
struct MainWithStrip {
  explicit MainWithStrip(QtPrompter& prompter) {
    main.setGeometry(100, 100, 400, 120);
    strip->setGeometry(0, 30, 400, 50);
    main.show();
    prompter.SetParent(&main);
    // A callback, not a rectangle, so the area can be worked out anew after the window has moved.
    // It captures `this`: the struct must stay where it is and outlive the last box that asks for
    // the area.
    prompter.KeepUncovered(&main, [this] { return StripArea(); });
  }
  // In screen coordinates, as box frames are. With the window's contents at (100, 100), the strip
  // at (0, 30) covers y 130 to 179.
  QRect StripArea() const { return QRect(strip->mapToGlobal(QPoint(0, 0)), strip->size()); }

  QWidget main;
  // Owned and deleted by `main`, which must be declared first because the initializer takes its
  // address.
  QWidget* strip = new QWidget(&main);
};

// The frame of the message box shown while `raise` runs.
QRect BoxFrameWhile(const std::function<void()>& raise) {
  QRect frame;
  // Measures the frame, title bar included, since that too could cover the strip. Rejecting the
  // box then lets `raise` return.
  WhenModalOpens([&](QWidget* w) {
    frame = w->frameGeometry();
    qobject_cast<QDialog*>(w)->reject();
  });
  raise();
  return frame;
}

TEST(QtPrompter, BoxesOverTheMainWindowLeaveItsEntryStripUncovered) {
  QtPrompter prompter;
  MainWithStrip window(prompter);
  auto ask = [&] { prompter.AskYesNo("表示データでよろしいですか？"); };

  QRect box = BoxFrameWhile(ask);
  EXPECT_FALSE(box.intersects(window.StripArea())) << "below the strip";
  // QRect::bottom() is the last row inside the rectangle, so a box starting on the very next row
  // passes.
  EXPECT_GT(box.top(), window.StripArea().bottom());

  // No room below: beside the strip.
  const QRect screen = window.main.screen()->availableGeometry();
  // Brings the window's frame down to the screen's lower edge. The strip ends 80 pixels into
  // contents 120 high, which leaves about 40 beneath it, too few for a box.
  window.main.move(screen.left() + 10, screen.bottom() - window.main.frameGeometry().height());
  box = BoxFrameWhile(ask);
  EXPECT_FALSE(box.intersects(window.StripArea())) << "beside the strip";
  // Either side will do; which one has room depends on the screen.
  EXPECT_TRUE(box.left() > window.StripArea().right() || box.right() < window.StripArea().left());

  // The input box follows the same rule.
  window.main.move(100, 100);
  // The window was moved back first, so there is room below the strip again.
  box = BoxFrameWhile([&] { prompter.InputBox("ハンドル", ""); });
  EXPECT_FALSE(box.intersects(window.StripArea())) << "input box";
}

TEST(QtPrompter, BoxesRaisedByAnotherWindowStandOverIt) {
  QtPrompter prompter;
  MainWithStrip window(prompter);

  // A modal dialog (the date dialog) raising a warning.
  QDialog dialog(&window.main);
  dialog.setGeometry(450, 320, 240, 120);
  QRect box, owner;
  WhenModalOpens([&](QWidget*) {
    owner = dialog.frameGeometry();
    // Runs inside the event loop of `dialog`. The second timer can tick only once Warn has started
    // its own loop, so it finds the warning and not the dialog beneath it.
    box = BoxFrameWhile([&] { prompter.Warn("日付が正しくありません。"); });
    dialog.reject();
  });
  dialog.exec();
  // Two pixels of slack, as halving odd sizes can shift the centre by one in each direction.
  EXPECT_LE((box.center() - owner.center()).manhattanLength(), 2) << "over the modal dialog";

  // The active window beside the main window (the capture list) raising a question.
  QWidget list;
  list.setGeometry(420, 300, 300, 250);
  list.show();
  list.activateWindow();
  QCoreApplication::processEvents();
  // The placement below means nothing unless the list really became active, so the test stops here
  // otherwise.
  ASSERT_EQ(QApplication::activeWindow(), &list);
  box = BoxFrameWhile([&] { prompter.AskYesNo("一括登録しますか？"); });
  EXPECT_LE((box.center() - list.frameGeometry().center()).manhattanLength(), 2) << "over the list";
}

// Between two boxes of one command no window may be active (the window manager has not yet
// given the focus back): the second still stands over the window that raised the first, and
// each gives that window the focus back.
TEST(QtPrompter, BoxesFollowTheWindowThatHadTheFocusAndGiveItBack) {
  QtPrompter prompter;
  MainWithStrip window(prompter);
  QWidget list;
  auto* field = new QLineEdit(&list);
  list.setGeometry(520, 380, 300, 250);
  list.show();
  list.activateWindow();
  field->setFocus();
  QCoreApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &list);

  // Produces the gap between two boxes on purpose: no window is active, though the list had the
  // focus last.
  QApplication::setActiveWindow(nullptr);
  const QRect first = BoxFrameWhile([&] { prompter.AskYesNo("削除しますか？"); });
  EXPECT_LE((first.center() - list.frameGeometry().center()).manhattanLength(), 2);
  // Activation arrives through later events, so the test waits for it while processing them.
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &list; }));
  EXPECT_EQ(QApplication::focusWidget(), field);

  QApplication::setActiveWindow(nullptr);
  const QRect second = BoxFrameWhile([&] { prompter.Inform("削除しました。"); });
  EXPECT_LE((second.center() - list.frameGeometry().center()).manhattanLength(), 2);
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &list; }));

  // A window brought to the front for the next box has it, before it is active.
  QWidget capture;
  capture.setGeometry(60, 500, 300, 200);
  capture.show();
  QCoreApplication::processEvents();
  // Nothing calls activateWindow() on this window, unlike the list above; it is this call that
  // claims the next box for it.
  TakeNextBox(capture);
  const QRect third = BoxFrameWhile([&] { prompter.Inform("読み込みが終了しました｡"); });
  EXPECT_LE((third.center() - capture.frameGeometry().center()).manhattanLength(), 2);

  // A window that names the area its boxes leave uncovered.
  struct Avoiding : QWidget, BoxAvoidingWindow {
    std::optional<QRect> AreaBoxesLeaveUncovered() const override {
      // A band 20 pixels high, worked out at each call. With the contents at y 200 and 300 high,
      // it covers y 300 to 319, just above the middle at about 350, so a centred box more than
      // some 60 pixels high would run into it.
      return QRect(mapToGlobal(QPoint(0, 100)), QSize(width(), 20));
    }
  } rows;
  rows.setGeometry(300, 200, 400, 300);
  rows.show();
  rows.activateWindow();
  QCoreApplication::processEvents();
  const QRect box = BoxFrameWhile([&] { prompter.AskYesNo("この行を削除しますか？"); });
  EXPECT_FALSE(box.intersects(*rows.AreaBoxesLeaveUncovered()));
}

TEST(QtPrompter, InputBoxGivesTheTextOrNothing) {
  QtPrompter prompter;
  WhenModalOpens([](QWidget* w) {
    auto* dialog = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Vornbook"));
    // Replaces the initial text, so the result shows that the edited value is returned and not the
    // one passed in.
    dialog->setTextValue(QStringLiteral("ことば"));
    dialog->accept();
  });
  EXPECT_EQ(prompter.InputBox("入力", "初期"), "ことば");
  WhenModalOpens([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  // The initial text is empty here, yet Cancel must still give nullopt, so a caller can tell it
  // from an empty entry.
  EXPECT_EQ(prompter.InputBox("入力", ""), std::nullopt);
}

TEST(QtPrompter, TheFileDialogTakesSeveralFilesOrTheFolderShown) {
  vorn::testing::TempDir dir;
  // The files must exist, as a dialog in ExistingFiles mode does not accept names it cannot find.
  vorn::testing::WriteBytes(dir / "a.log", "a");
  vorn::testing::WriteBytes(dir / "b.log", "b");
  QtPrompter prompter;
  const FileDialogRequest request{"ﾛｸﾞﾌｧｲﾙ(*.LOG)|*.log", dir.path().string()};
  WhenModalOpens([](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Vornbook"));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    // This button ends the dialog with the folder shown as the only path, though no file was
    // picked.
    dialog->findChild<QPushButton*>("cmdFOLDER")->click();
  });
  EXPECT_EQ(prompter.OpenFiles(request), (std::vector<std::string>{dir.path().string()}));
  WhenModalOpens([](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    // Typed, as the folder's listing may still be on its way.
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QStringLiteral("\"a.log\" \"b.log\""));
    // QFileDialog::accept() is protected, so it is called through QDialog, where it is public;
    // being virtual, it still runs the file dialog's own version, which reads the typed names.
    static_cast<QDialog*>(dialog)->accept();
  });
  // Bare names typed in quotes come back as full paths within the folder, in the order typed.
  EXPECT_EQ(prompter.OpenFiles(request),
            (std::vector<std::string>{(dir / "a.log").string(), (dir / "b.log").string()}));
  WhenModalOpens([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_EQ(prompter.OpenFiles(request), std::nullopt);
}

}  // namespace
}  // namespace vorn::platform
