/*
 * Runs the real main window against a temporary directory, a fixed clock and a scripted prompter.
 * Most tests follow one path: write a settings file if one is needed, open the window, type or
 * trigger a command, then look at the widgets, the shared state and the settings file. Lengths are
 * given in twips and turned into pixels by the window itself. Commands that belong to other parts
 * of the program reach them through hooks, which a test fills in when it needs them.
 */
#include "mainwin/main_window.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "ledger/settings.h"
#include "mainwin/command_wiring.h"
#include "mainwin/field_edit_widget.h"
#include "mainwin/field_rules.h"
#include "mainwin/menu_tree.h"
#include "mainwin/picture_button_widget.h"
#include "platform/clipboard.h"
#include "platform/qt_resources.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"

namespace vorn::mainwin {
namespace {

using platform::Icon;

// At 96 dpi a pixel is 1440 / 96 = 15 twips, which makes the positions in these tests easy to
// follow: 1500 twips are 100 pixels.
constexpr double kDpi = 96;
// The position in the array is the value stored as MainSize, so the order must not change.
constexpr std::array<Command, 3> kSizeCommandsForTest{Command::SizeStandard, Command::SizeMini,
                                                     Command::SizeMoreMini};

// Types the text one character at a time, as a keyboard (or an input method) delivers it.
void Type(QWidget* widget, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A character outside the basic plane takes two UTF-16 units. They go out in one key press, as
    // halves sent one by one would not be valid text.
    const qsizetype n = text.at(i).isHighSurrogate() ? 2 : 1;
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text.mid(i, n));
    // sendEvent handles the key before it returns, so a message or a changed field is there to
    // check at once. The key code is 0 because just the text of the event counts here.
    QApplication::sendEvent(widget, &press);
    // The loop adds one by itself, so this skips the second half of a pair and adds nothing for a
    // plain character.
    i += n - 1;
  }
}
void Type(QWidget* widget, const char* ascii) { Type(widget, QString::fromLatin1(ascii)); }

// Holds what the window depends on and opens it with fixed font and screen values, so that the
// layout does not vary with the machine. Settings must be written with WriteIni before Open,
// because the window reads them in StartUp.
class MainWindowTest : public ::testing::Test {
 protected:
  // The pictures are compiled-in resources and must be registered before a window looks them up
  // under ":/icons/".
  void SetUp() override { platform::InitResources(); }

  MainWindow& Open(MainWindowSetup setup = {}) {
    state_ = std::make_unique<tools::AppState>(dir_.path(), clock_);
    // Only values the caller left out are filled in, so a test can fix one of them and take the
    // rest from here.
    if (!setup.font_class) setup.font_class = 24;
    if (!setup.dpi) setup.dpi = kDpi;
    // Replaces the real mouse: the window asks this function which widget is under the pointer and
    // gets what the test last put in under_pointer_.
    if (!setup.widget_under_pointer) setup.widget_under_pointer = [this] { return under_pointer_; };
    window_ = std::make_unique<MainWindow>(*state_, prompter_, ui_, help_, std::move(setup));
    EXPECT_TRUE(window_->StartUp());
    window_->show();
    return *window_;
  }

  // The settings file is cp932, so the test's UTF-8 text is converted first.
  void WriteIni(std::string_view utf8) { testing::WriteBytes(dir_ / "VORN_E.INI", testing::Sjis(utf8)); }
  std::filesystem::path IniPath() const { return dir_ / "VORN_E.INI"; }
  int IniInt(std::string_view section, std::string_view key) const {
    // Opens the file anew on each call and so sees what is really on disk. -999 means that the key
    // is not there, which a default of 0 could not tell from a stored 0.
    return ledger::Settings(IniPath()).read_setting_int(section, key, -999);
  }
  std::string IniText(std::string_view section, std::string_view key) const {
    return testing::Utf8(ledger::Settings(IniPath()).read_setting_text(section, key, "<none>", 50));
  }
  QAction* Act(Command c) const { return window_->Action(c); }
  std::vector<std::string> Messages() const { return prompter_.MessageTexts(); }
  // The window as tall as its menu bar, its rows and the detail view when shown.
  int ExpectedPixelHeight(bool detail_view) const {
    // The menu bar's height depends on the style and font of the platform, so it is asked for
    // instead of being written down as a number.
    return window_->menuBar()->sizeHint().height() + window_->Rows().client_height +
           (detail_view ? window_->Pixels(3100) : 0);
  }

  testing::TempDir dir_;
  // A record registered in these tests gets exactly this time, shown as "2024-05-06 07:08:09".
  text::FixedClock clock_{text::LocalDateTime{2024, 5, 6, 7, 8, 9}};
  platform::ScriptedPrompter prompter_;
  platform::RecordingHelp help_;
  platform::UiHooks ui_;
  QWidget* under_pointer_ = nullptr;
  std::unique_ptr<tools::AppState> state_;
  // Declared last and so destroyed first, while the state, the prompter, the hooks and the help it
  // was given still exist.
  std::unique_ptr<MainWindow> window_;
};

// ---- start-up ----

TEST_F(MainWindowTest, StartsWithTheDefaultsWithoutASettingsFile) {
  MainWindow& w = Open();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Vornbook for Quolan"));
  EXPECT_TRUE(Act(Command::TopWindow)->isChecked());
  EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(Act(Command::TipHelp)->isChecked());
  EXPECT_TRUE(w.TipTimer()->isActive());
  EXPECT_EQ(w.TipTimer()->interval(), 100);
  EXPECT_FALSE(Act(Command::DetailView)->isChecked());
  EXPECT_FALSE(w.DetailView()->isVisible());
  EXPECT_TRUE(w.DetailView()->isReadOnly());
  EXPECT_FALSE(Act(Command::DateOverwrite)->isChecked());
  EXPECT_FALSE(Act(Command::HpVan)->isChecked());
  EXPECT_EQ(state_->options.DateOverwrite, 0);
  EXPECT_EQ(state_->options.HpVan, 0);
  EXPECT_TRUE(Act(Command::SizeStandard)->isChecked());
  EXPECT_FALSE(Act(Command::SizeMini)->isChecked());
  EXPECT_EQ(w.WindowSizeMode(), 0);
  EXPECT_EQ(w.Menu(0)->title(), QStringLiteral("ﾌｧｲﾙ(&Fﾊ)"));
  EXPECT_EQ(w.WidthTwips(), 5256);
  // 5256 twips are 350.4 pixels at 96 dpi, so the comparison goes through the window's own
  // rounding.
  EXPECT_EQ(w.width(), w.Pixels(5256));
  EXPECT_EQ(w.height(), ExpectedPixelHeight(false));
  EXPECT_EQ(w.pos(), QPoint(0, 0));

  EXPECT_EQ(w.centralWidget()->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(w.IdField()->palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_EQ(w.IdField()->palette().color(QPalette::Text),
            QApplication::palette().color(QPalette::WindowText));

  // Only the commands that need no field are enabled at start.
  for (Control c : {Control::Exit, Control::List, Control::Count, Control::Link,
                    Control::ImportId, Control::ImportHandle, Control::NextGroup}) {
    EXPECT_TRUE(w.ControlWidget(c)->isEnabled()) << static_cast<int>(c);
  }
  for (Control c : {Control::Search, Control::Register, Control::Delete, Control::Detail,
                    Control::ClearAll, Control::ClearId, Control::ClearHandle, Control::ClearMemo,
                    Control::CopyId, Control::CopyHandle, Control::SendId}) {
    EXPECT_FALSE(w.ControlWidget(c)->isEnabled()) << static_cast<int>(c);
  }
  // A disabled control with a picture of its own for that state shows it; the list button is
  // enabled and shows the plain one.
  EXPECT_EQ(w.Picture(Control::Search)->CurrentPicture(), QStringLiteral(":/icons/search_disabled.svg"));
  EXPECT_EQ(w.Picture(Control::List)->CurrentPicture(), QStringLiteral(":/icons/list.svg"));
  EXPECT_FALSE(Act(Command::CopyWithHeader)->isEnabled());
  EXPECT_TRUE(Act(Command::MemoPaste)->isEnabled());

  EXPECT_TRUE(prompter_.boxes().empty());
  // Nothing is written until something changes or the window closes.
  EXPECT_FALSE(std::filesystem::exists(IniPath()));
}

TEST_F(MainWindowTest, ReadsItsSettingsAtStart) {
  // Nearly every key differs from its default, so a key that is not read shows up as a failure.
  // The values cover the odd forms too: -1 for a true font flag, a colour that is no number and a
  // negative colour.
  WriteIni(
      "[System]\nTopWindow=0\nTipHelp=0\nDateOverWrite=1\nHP/VAN=1\nDetailView=1\n"
      "DetailViewFontName=IPAMincho\nDetailViewFontSize=11\nDetailViewFontBold=-1\n"
      "[Window]\nMainSize=1\nMainLeft=1500\nMainTop=3000\n"
      "[Color]\nBack=255\nIDBack=not a colour\nHANFont=-2147483640\n");
  MainWindow& w = Open();
  EXPECT_FALSE(Act(Command::TopWindow)->isChecked());
  EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(w.TipTimer()->isActive());
  EXPECT_TRUE(Act(Command::DateOverwrite)->isChecked());
  EXPECT_EQ(state_->options.DateOverwrite, 1);
  EXPECT_TRUE(Act(Command::HpVan)->isChecked());
  EXPECT_EQ(state_->options.HpVan, 1);
  EXPECT_TRUE(Act(Command::DetailView)->isChecked());
  EXPECT_TRUE(w.DetailView()->isVisible());
  EXPECT_EQ(w.DetailView()->font().family(), QStringLiteral("IPAMincho"));
  EXPECT_EQ(w.DetailView()->font().pointSizeF(), 11);
  EXPECT_TRUE(w.DetailView()->font().bold());
  // Mini with the detail view: the mini height and 3100 twips more.
  EXPECT_TRUE(Act(Command::SizeMini)->isChecked());
  EXPECT_EQ(w.height(), ExpectedPixelHeight(true));
  // The stored position is in twips: 1500 / 15 = 100 and 3000 / 15 = 200.
  EXPECT_EQ(w.pos(), QPoint(100, 200));
  // Stored colours keep red in the lowest byte, so 255 is pure red and not blue.
  EXPECT_EQ(w.centralWidget()->palette().color(QPalette::Window), QColor(255, 0, 0));
  // A colour that does not parse keeps its default.
  EXPECT_EQ(w.IdField()->palette().color(QPalette::Base), QColor(Qt::white));
  // -2147483640 is 0x80000008: the top bit marks a system colour and 8 is the index of the window
  // text, so the palette's colour is expected.
  EXPECT_EQ(w.HandleField()->palette().color(QPalette::Text),
            QApplication::palette().color(QPalette::WindowText));
}

TEST_F(MainWindowTest, APositionOffEveryScreenStillShowsTheWindowOnAScreen) {
  WriteIni("[Window]\nMainLeft=-900000\nMainTop=900000\n");
  MainWindow& w = Open();
  bool on_a_screen = false;
  for (QScreen* s : QGuiApplication::screens()) {
    // The window's top left corner must lie in the usable area of at least one screen.
    on_a_screen = on_a_screen || s->availableGeometry().contains(w.pos());
  }
  EXPECT_TRUE(on_a_screen);
}

TEST_F(MainWindowTest, MeasuresFontClassWhenNotGiven) {
  MainWindowSetup setup;
  // Open would put 24 here, so this test builds its window by hand and leaves the class to be
  // measured.
  setup.font_class = std::nullopt;
  state_ = std::make_unique<tools::AppState>(dir_.path(), clock_);
  setup.dpi = kDpi;
  MainWindow w(*state_, prompter_, ui_, help_, setup);
  ASSERT_TRUE(w.StartUp());
  EXPECT_TRUE(w.FontClass() == 12 || w.FontClass() == 16 || w.FontClass() == 20 ||
              w.FontClass() == 24);
}

// ---- menus ----

TEST_F(MainWindowTest, MenusCarryEveryItemWithItsCaptionAndLatinAccessKey) {
  MainWindow& w = Open();
  int items = 0;
  // Takes the three kinds of entry in turn: a submenu just has to exist, an entry without a
  // command must be a separator, and the rest are checked for caption and access key.
  auto check = [&](const MenuEntry& e) {
    QString name = QString::fromUtf8(e.name.data(), static_cast<qsizetype>(e.name.size()));
    // Entries of an indexed group carry their index in the object name, as in "name(0)"; a
    // negative index means that the name stands alone.
    if (e.index >= 0) name += QStringLiteral("(%1)").arg(e.index);
    if (e.submenu) {
      EXPECT_NE(w.findChild<QMenu*>(name), nullptr);
      return;
    }
    QAction* action = w.findChild<QAction*>(name);
    ASSERT_NE(action, nullptr) << name.toStdString();
    if (!e.command) {
      EXPECT_TRUE(action->isSeparator()) << name.toStdString();
      return;
    }
    ++items;
    const QString caption = QString::fromUtf8(e.caption.data(), static_cast<qsizetype>(e.caption.size()));
    // What the user reads is the caption without its ampersands.
    EXPECT_EQ(QString(action->text()).remove(QLatin1Char('&')), QString(caption).remove(QLatin1Char('&')));
    EXPECT_EQ(action->text().count(QLatin1Char('&')), 1);
    const QChar letter = caption.at(caption.indexOf(QLatin1Char('&')) + 1);
    EXPECT_TRUE(letter.isLetter() && letter.unicode() < 128) << caption.toStdString();
    // The access key is the Latin letter right after the ampersand. In a title such as "ﾌｧｲﾙ(&Fﾊ)"
    // it is F, so Alt+F opens the menu and the kana after it is plain text.
    EXPECT_EQ(QKeySequence::mnemonic(action->text()), QKeySequence(Qt::ALT | Qt::Key(letter.unicode())));
  };
  for (const auto& menu : MainMenus()) {
    for (const MenuEntry& e : menu.entries) check(e);
  }
  for (const MenuEntry& e : SizeMenuEntries()) check(e);
  // Submenus and separators return before the counter, so this counts the entries that run a
  // command, the size menu's included.
  EXPECT_EQ(items, 38);
  EXPECT_EQ(w.findChild<QMenu*>(QStringLiteral("mnuSIZE"))->title(), QStringLiteral("サイズ変更(&Sﾄ)"));
  EXPECT_EQ(Act(Command::CopyWithHeader)->text(), QStringLiteral("ＩＤ欄の｢TO:｣｢SUB:｣つきコピー(&Tｶ)"));
  EXPECT_EQ(QKeySequence::mnemonic(w.Menu(0)->title()), QKeySequence(Qt::ALT | Qt::Key_F));
  EXPECT_EQ(w.Menu(3)->title(), QStringLiteral("ﾍﾙﾌﾟ(&Hｸ)"));
  // The file menu: 12 items and 5 separators.
  EXPECT_EQ(w.Menu(0)->actions().size(), 17);
}

TEST_F(MainWindowTest, CommandsRunTheHooksTheApplicationGivesThem) {
  Open();
  for (Command c : {Command::ListWindow, Command::TerminalLink, Command::CaptureFile,
                    Command::DataFileChoice, Command::ColorSettings, Command::ImportId,
                    Command::MemoSearch, Command::DateCorrection, Command::NextGroup}) {
    EXPECT_FALSE(window_->Runs(c));
    // Also shows that an action without a hook can be triggered without a message or a crash.
    Act(c)->trigger();  // a window without its hooks does nothing
  }
  EXPECT_TRUE(prompter_.boxes().empty());
  EXPECT_TRUE(window_->Runs(Command::Count));  // the window's own
  int listed = 0;
  window_->hooks().commands[Command::ListWindow] = [&] { ++listed; };
  EXPECT_TRUE(window_->Runs(Command::ListWindow));
  prompter_.Clear();
  qobject_cast<QToolButton*>(window_->ControlWidget(Control::List))->click();
  Act(Command::ListWindow)->trigger();
  // One from the button and one from the menu: both ways lead to the same hook.
  EXPECT_EQ(listed, 2);
  EXPECT_TRUE(prompter_.boxes().empty());
}

TEST_F(MainWindowTest, CountReportsTheLedger) {
  Open();
  Act(Command::Count)->trigger();
  // The temporary directory has no data file, so the ledger is empty and the count is 0.
  EXPECT_EQ(Messages(), std::vector<std::string>{"vorn.dat の登録件数は 0 件です。"});
}

TEST_F(MainWindowTest, HelpMenuOpensTheHelpViewer) {
  MainWindow& w = Open();
  Act(Command::HelpContents)->trigger();
  Act(Command::HelpKeyword)->trigger();
  Act(Command::HelpOnHelp)->trigger();
  w.ShowHelpContext(70000);
  EXPECT_EQ(help_.calls, (std::vector<std::string>{"contents", "keyword:", "helponhelp", "context:70000"}));
  w.close();
  // Closing the window also closes the help viewer, so that it does not stay behind alone.
  EXPECT_EQ(help_.calls.back(), "close");
}

// ---- fields ----

TEST_F(MainWindowTest, AvailabilityFollowsEveryFieldChange) {
  MainWindow& w = Open();
  Type(w.IdField(), "AB");
  EXPECT_TRUE(w.ControlWidget(Control::Search)->isEnabled());
  EXPECT_TRUE(Act(Command::Search)->isEnabled());
  EXPECT_FALSE(w.ControlWidget(Control::Register)->isEnabled());
  EXPECT_TRUE(Act(Command::CopyWithHeader)->isEnabled());
  EXPECT_EQ(w.Picture(Control::Search)->CurrentPicture(), QStringLiteral(":/icons/search.svg"));
  EXPECT_EQ(w.Picture(Control::Register)->CurrentPicture(), QStringLiteral(":/icons/register_disabled.svg"));

  Type(w.HandleField(), "hanako");
  // Search works from one of the two fields alone. Once ID and handle are both filled it goes off,
  // and the commands that need the pair come on.
  EXPECT_FALSE(w.ControlWidget(Control::Search)->isEnabled());
  EXPECT_FALSE(Act(Command::Search)->isEnabled());
  for (Control c : {Control::Register, Control::Delete, Control::Detail, Control::CopyHandle}) {
    EXPECT_TRUE(w.ControlWidget(c)->isEnabled());
  }
  EXPECT_TRUE(Act(Command::Delete)->isEnabled());
  EXPECT_FALSE(w.ControlWidget(Control::ClearMemo)->isEnabled());
  Type(w.MemoField(), "m");
  EXPECT_TRUE(w.ControlWidget(Control::ClearMemo)->isEnabled());

  // Group mark, group number and date belong to the person shown. They must outlast the clearing
  // of the ID while the handle is there, and go when the second of the two fields is emptied.
  w.SetGroupLabel(testing::Sjis("☆"));
  w.SetCurrentGroup(1);
  w.SetDateLabel("2024-01-02 03:04:05");
  w.IdField()->clear();
  EXPECT_EQ(w.CurrentGroup(), 1);  // the handle is still there
  w.HandleField()->clear();
  EXPECT_EQ(w.GroupLabel(), "");
  EXPECT_EQ(w.DateLabel(), "");
  EXPECT_EQ(w.CurrentGroup(), 0);
  for (Control c : {Control::Search, Control::Register, Control::Delete, Control::Detail}) {
    EXPECT_FALSE(w.ControlWidget(c)->isEnabled());
  }
  EXPECT_TRUE(w.ControlWidget(Control::ClearAll)->isEnabled());  // the memo
}

TEST_F(MainWindowTest, IdFieldRefusesALeadingBlankAndFullWidthCharacters) {
  MainWindow& w = Open();
  Type(w.IdField(), " ");
  EXPECT_EQ(Messages(), std::vector<std::string>{"１文字目に空白字の入力は出来ません。"});
  EXPECT_EQ(prompter_.boxes()[0].icon, Icon::Warning);
  EXPECT_EQ(w.IdField()->text(), QString());

  prompter_.Clear();
  Type(w.IdField(), "AB");
  // One full-width character empties the whole field, so the "AB" typed before it is lost as well
  // and Search goes off again.
  Type(w.IdField(), QStringLiteral("Ｃ"));
  EXPECT_EQ(Messages(), std::vector<std::string>{"半角文字のみ入力可能です。"});
  EXPECT_EQ(w.IdField()->text(), QString());
  EXPECT_FALSE(w.ControlWidget(Control::Search)->isEnabled());

  prompter_.Clear();
  w.SetDetailViewText("detail");
  // A new ID empties the detail view, so that the details of one person do not stand beside the ID
  // of another.
  Type(w.IdField(), "X");
  EXPECT_EQ(w.DetailView()->toPlainText(), QString());
  EXPECT_TRUE(prompter_.boxes().empty());
}

TEST_F(MainWindowTest, HandleFieldRefusesALeadingBlank) {
  MainWindow& w = Open();
  // A full-width blank counts as a leading blank too; the one inside the name below is accepted.
  Type(w.HandleField(), QStringLiteral("　"));
  EXPECT_EQ(Messages(), std::vector<std::string>{"１文字目に空白字の入力はできません。"});
  EXPECT_EQ(w.HandleField()->text(), QString());
  prompter_.Clear();
  Type(w.HandleField(), QStringLiteral("花 子"));
  EXPECT_TRUE(prompter_.boxes().empty());
  EXPECT_EQ(w.HandleText(), testing::Sjis("花 子"));
}

TEST_F(MainWindowTest, FieldsTakeAtMostTheirBytesAndRefuseTextWithoutCp932) {
  MainWindow& w = Open();
  Type(w.IdField(), "ABCDEFGHIJ");
  EXPECT_EQ(w.IdField()->text(), QStringLiteral("ABCDEFGH"));
  // Eleven full-width characters are 22 bytes. The handle takes 20, so the eleventh is dropped.
  Type(w.HandleField(), QStringLiteral("あいうえおかきくけこさ"));
  EXPECT_EQ(w.HandleField()->text(), QStringLiteral("あいうえおかきくけこ"));

  Type(w.MemoField(), "memo");
  // Typed, and committed by an input method.
  QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("한"));
  QApplication::sendEvent(w.MemoField(), &typed);
  QInputMethodEvent composed;
  // The first character has a cp932 form and the second has none. The commit is refused as a
  // whole, so the field keeps "memo" and does not gain the first character.
  composed.setCommitString(QStringLiteral("中한"));
  QApplication::sendEvent(w.MemoField(), &composed);
  QCoreApplication::processEvents();
  EXPECT_EQ(w.MemoField()->text(), QStringLiteral("memo"));
  // One message for the typed character and one for the composed text, not one for each character.
  EXPECT_EQ(Messages(), (std::vector<std::string>(2, std::string(messages::kNoCp932Form))));
  EXPECT_EQ(prompter_.boxes()[0].icon, Icon::Warning);

  // The program may fill a field beyond the typing limit (the memo paste keeps 41 bytes).
  w.SetMemoText(std::string(41, 'x'));
  EXPECT_EQ(w.MemoText(), std::string(41, 'x'));
}

TEST_F(MainWindowTest, EnterIsSwallowedInTheThreeFields) {
  MainWindow& w = Open();
  for (FieldEdit* field : {w.IdField(), w.HandleField(), w.MemoField()}) {
    // The spy counts the line edit's own Enter signal. A count of 0 shows that the key was taken
    // before the base class could act on it.
    QSignalSpy entered(field, &QLineEdit::returnPressed);
    Type(field, "A");
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Enter);
    EXPECT_EQ(entered.count(), 0);
    EXPECT_EQ(field->text(), QStringLiteral("A"));
  }
}

TEST_F(MainWindowTest, EditStripTextsAreCp932) {
  MainWindow& w = Open();
  w.SetHandleText(testing::Sjis("たろう"));
  EXPECT_EQ(w.HandleField()->text(), QStringLiteral("たろう"));
  EXPECT_EQ(w.HandleText(), testing::Sjis("たろう"));
  w.SetGroupLabel(testing::Sjis("★"));
  EXPECT_EQ(w.GroupLabel(), testing::Sjis("★"));
  w.SetDetailViewText(testing::Sjis("一行目\r\n二行目\r\n"));
  EXPECT_TRUE(w.DetailView()->toPlainText().startsWith(QStringLiteral("一行目")));
}

// ---- settings toggles ----

TEST_F(MainWindowTest, EveryToggleWritesItsKeyAtOnce) {
  struct Case {
    Command command;
    const char* key;
    int first;  // the value after the first toggle from the default
  } cases[] = {
      {Command::TopWindow, "TopWindow", 0},   {Command::TipHelp, "TipHelp", 0},
      {Command::DetailView, "DetailView", 1}, {Command::DateOverwrite, "DateOverWrite", 1},
      {Command::HpVan, "HP/VAN", 1},
  };
  Open();
  for (const Case& c : cases) {
    Act(c.command)->trigger();
    // Read from the disk while the window is still open, so a value that was saved only on closing
    // would fail here.
    EXPECT_EQ(IniInt("System", c.key), c.first) << c.key;
    EXPECT_EQ(Act(c.command)->isChecked(), c.first == 1) << c.key;
    Act(c.command)->trigger();
    // TopWindow and TipHelp start switched on, so their first toggle gives 0 and the second 1; the
    // others run the opposite way.
    EXPECT_EQ(IniInt("System", c.key), 1 - c.first) << c.key;
    EXPECT_EQ(Act(c.command)->isChecked(), c.first == 0) << c.key;
  }
  EXPECT_TRUE(prompter_.boxes().empty());
}

TEST_F(MainWindowTest, TogglesUpdateTheSharedOptionsAndTheWindow) {
  MainWindow& w = Open();
  // Starts as true, so that false afterwards shows that the hook was called and with which value.
  bool companions_on = true;
  w.hooks().CompanionsTopmost = [&](bool on) { companions_on = on; };
  Act(Command::TopWindow)->trigger();
  EXPECT_EQ(state_->options.TopWindowOn, 0);
  EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(companions_on);
  // Qt hides a window when its flags change, so the window has to be shown again after the switch.
  EXPECT_TRUE(w.isVisible());
  Act(Command::DateOverwrite)->trigger();
  EXPECT_EQ(state_->options.DateOverwrite, 1);
  Act(Command::HpVan)->trigger();
  EXPECT_EQ(state_->options.HpVan, 1);
  Act(Command::TipHelp)->trigger();
  EXPECT_FALSE(w.TipTimer()->isActive());

  Act(Command::DetailView)->trigger();
  EXPECT_TRUE(w.DetailView()->isVisible());
  EXPECT_EQ(w.height(), ExpectedPixelHeight(true));
  EXPECT_EQ(w.DetailView()->width(), w.width() - w.Pixels(200));
  Act(Command::DetailView)->trigger();
  EXPECT_FALSE(w.DetailView()->isVisible());
  EXPECT_EQ(w.height(), ExpectedPixelHeight(false));
}

TEST_F(MainWindowTest, DetailViewIsAlways200TwipsNarrowerThanTheWindow) {
  MainWindow& w = Open();
  Act(Command::DetailView)->trigger();
  // The detail view must follow a resize by the user as well as the layouts the window applies
  // itself.
  w.resize(w.width() + 60, w.height());
  EXPECT_EQ(w.DetailView()->width(), w.width() - w.Pixels(200));
}

TEST_F(MainWindowTest, DetailViewFontThroughTheFontDialog) {
  MainWindow& w = Open();
  platform::FontChoice chosen;
  chosen.family = "IPAMincho";
  chosen.point_size = 12;
  chosen.bold = true;
  chosen.strikeout = true;
  prompter_.Queue(chosen);
  Act(Command::DetailViewFont)->trigger();
  ASSERT_EQ(prompter_.boxes().size(), 1u);
  EXPECT_EQ(prompter_.boxes()[0].kind, platform::RecordedBox::Kind::Font);
  EXPECT_EQ(prompter_.boxes()[0].text, "ＭＳ ゴシック");  // preset with the current font
  EXPECT_EQ(IniText("System", "DetailViewFontName"), "IPAMincho");
  EXPECT_EQ(IniInt("System", "DetailViewFontSize"), 12);
  // True is stored as -1 and false as 0 for the font flags, unlike the 1 and 0 of the menu
  // toggles.
  EXPECT_EQ(IniInt("System", "DetailViewFontBold"), -1);
  EXPECT_EQ(IniInt("System", "DetailViewFontItalic"), 0);
  EXPECT_EQ(IniInt("System", "DetailViewFontUnderline"), 0);
  EXPECT_EQ(IniInt("System", "DetailViewFontStrikethru"), -1);
  EXPECT_EQ(w.DetailView()->font().pointSizeF(), 12);
  EXPECT_TRUE(w.DetailView()->font().strikeOut());

  // A size that cannot be applied becomes 16.
  chosen.point_size = 0;
  prompter_.Queue(chosen);
  Act(Command::DetailViewFont)->trigger();
  EXPECT_EQ(IniInt("System", "DetailViewFontSize"), 16);

  // Cancel changes nothing.
  const std::string before = testing::ReadBytes(IniPath());
  prompter_.Queue(std::monostate{});
  Act(Command::DetailViewFont)->trigger();
  EXPECT_EQ(testing::ReadBytes(IniPath()), before);
  EXPECT_EQ(w.DetailView()->font().pointSizeF(), 16);
}

// ---- sizes ----

TEST_F(MainWindowTest, SizeSubmenuAppliesAndKeepsTheLayout) {
  MainWindow& w = Open();
  Act(Command::SizeMini)->trigger();
  EXPECT_EQ(IniInt("Window", "MainSize"), 1);
  EXPECT_EQ(w.WindowSizeMode(), 1);
  EXPECT_TRUE(Act(Command::SizeMini)->isChecked());
  EXPECT_FALSE(Act(Command::SizeStandard)->isChecked());
  EXPECT_EQ(w.Menu(0)->title(), QStringLiteral("ﾌ(&Fﾊ)"));
  EXPECT_EQ(w.Menu(2)->title(), QStringLiteral("設(&Sﾄ)"));
  EXPECT_EQ(w.WidthTwips(), 4700);
  EXPECT_EQ(w.height(), ExpectedPixelHeight(false));
  // Left, top and width come from the layout in twips, while the height is the row height, which
  // the window settles in pixels and which is at least 264 twips.
  EXPECT_EQ(w.IdField()->geometry(),
            QRect(w.Pixels(456), w.Pixels(360), w.Pixels(876), w.Rows().row_height));
  EXPECT_GE(w.Rows().row_height, w.Pixels(264));
  EXPECT_EQ(w.IdField()->font().pointSizeF(), 9);
  // A disabled search button in the mini layouts shows its small disabled picture.
  EXPECT_EQ(w.Picture(Control::Search)->CurrentPicture(), QStringLiteral(":/icons/small/search_disabled.svg"));
  Type(w.IdField(), "A");
  EXPECT_EQ(w.Picture(Control::Search)->CurrentPicture(), QStringLiteral(":/icons/small/search.svg"));
  // Just some pictures have a small form; the clear button keeps its normal one in the mini
  // layout.
  EXPECT_EQ(w.Picture(Control::ClearId)->CurrentPicture(), QStringLiteral(":/icons/clear_id.svg"));
  EXPECT_TRUE(w.ControlWidget(Control::Count)->isVisible());

  Act(Command::SizeMoreMini)->trigger();
  // The smallest layout leaves out the count button; going back to the standard size must show it
  // again.
  EXPECT_FALSE(w.ControlWidget(Control::Count)->isVisible());
  EXPECT_EQ(w.height(), ExpectedPixelHeight(false));
  Act(Command::SizeStandard)->trigger();
  EXPECT_TRUE(w.ControlWidget(Control::Count)->isVisible());
  EXPECT_EQ(w.Menu(0)->title(), QStringLiteral("ﾌｧｲﾙ(&Fﾊ)"));
  EXPECT_EQ(w.Picture(Control::Search)->CurrentPicture(), QStringLiteral(":/icons/search.svg"));
}

// A size's height follows from its layout alone, the same whichever size came before.
TEST_F(MainWindowTest, EverySizeIsAsTallWhicheverWayItWasReached) {
  for (int start = 0; start < kSizeModeCount; ++start) {
    WriteIni("[Window]\r\nMainSize=" + std::to_string(start) + "\r\n");
    MainWindow& w = Open();
    // Lets pending layout and resize events run before the size is read; otherwise a height from
    // halfway through the change could be compared.
    QCoreApplication::processEvents();
    const QSize at_start = w.size();
    // For each starting size the window goes to each of the sizes and back. A height that was
    // worked out from the previous one, and not from the layout, would drift here.
    for (const Command other : {Command::SizeStandard, Command::SizeMini, Command::SizeMoreMini}) {
      Act(other)->trigger();
      QCoreApplication::processEvents();
      Act(kSizeCommandsForTest[static_cast<size_t>(start)])->trigger();
      QCoreApplication::processEvents();
      EXPECT_EQ(w.size(), at_start) << start << " after " << static_cast<int>(other);
    }
  }
}

TEST_F(MainWindowTest, SizeChangeWithTheDetailViewAdds3100Twips) {
  MainWindow& w = Open();  // FontClass 24
  Act(Command::DetailView)->trigger();
  Act(Command::SizeMini)->trigger();
  EXPECT_EQ(w.height(), ExpectedPixelHeight(true));
  // Passing through the standard size checks that the 3100 twips of the detail view are neither
  // lost nor added twice.
  Act(Command::SizeStandard)->trigger();
  Act(Command::SizeMoreMini)->trigger();
  EXPECT_EQ(w.height(), ExpectedPixelHeight(true));
  EXPECT_TRUE(w.DetailView()->isVisible());
  EXPECT_EQ(w.DetailView()->y(), w.Rows().detail_top);
}

TEST_F(MainWindowTest, FontClassSelectsTheDateFont) {
  MainWindowSetup setup;
  setup.font_class = 12;
  MainWindow& w = Open(setup);
  EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("labDATE"))->font().pointSizeF(), 9.75);
}

TEST_F(MainWindowTest, EverySizeEndsBelowItsRowsAndClipsNoText) {
  MainWindow& w = Open();
  const Command sizes[] = {Command::SizeStandard, Command::SizeMini, Command::SizeMoreMini};
  // Widths in twips, in the same order as the sizes above.
  const int widths[] = {5256, 4700, 4064};
  for (int mode = 0; mode < kSizeModeCount; ++mode) {
    Act(sizes[mode])->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.width(), w.Pixels(widths[mode])) << mode;
    int rows_bottom = 0;
    for (int i = 0; i < kControlCount; ++i) {
      const auto c = static_cast<Control>(i);
      QWidget* control = w.ControlWidget(c);
      // Controls that belong to no row, such as the toolbar's, and hidden ones must not count
      // towards the bottom of the rows.
      if (!RowOf(c) || !control->isVisible()) continue;
      // QRect's bottom is top + height - 1, so one is added to get the first pixel below the
      // control.
      rows_bottom = qMax(rows_bottom, control->geometry().bottom() + 1);
      // An empty label's size hint is the one of its font when it last held text.
      const auto* label = qobject_cast<QLabel*>(control);
      // The height of a label is taken from its font and frame instead of its size hint, so an
      // empty label is measured as if it held text.
      const int needed = label ? QFontMetrics(label->font()).height() + 2 * label->frameWidth()
                               : control->minimumSizeHint().height();
      EXPECT_GE(control->height(), needed) << mode << " " << control->objectName().toStdString();
    }
    // No band under row two: the gap there is the one between the toolbar and row one.
    EXPECT_EQ(w.centralWidget()->height() - rows_bottom, w.Pixels(360 - 324)) << mode;

    // The entry strip that boxes leave uncovered: both rows, not the toolbar.
    const QRect strip = w.EntryStripArea();
    for (QWidget* field : {static_cast<QWidget*>(w.IdField()), static_cast<QWidget*>(w.MemoField()),
                           w.ControlWidget(Control::DateLabel)}) {
      EXPECT_TRUE(strip.contains(QRect(field->mapToGlobal(QPoint(0, 0)), field->size()))) << mode;
    }
    QWidget* search = w.ControlWidget(Control::Search);
    EXPECT_FALSE(strip.intersects(QRect(search->mapToGlobal(QPoint(0, 0)), search->size()))) << mode;
  }
}

// ---- tips ----

TEST_F(MainWindowTest, TipNamesTheButtonUnderThePointer) {
  MainWindow& w = Open();
  under_pointer_ = w.ControlWidget(Control::Search);
  // Calls the tick directly, so the test does not have to wait for the timer.
  w.TipTick();
  ASSERT_TRUE(w.TipPanel()->isVisible());
  EXPECT_EQ(w.TipPanel()->text(), QStringLiteral("検索"));
  EXPECT_EQ(w.TipPanel()->pos(), QPoint(w.Pixels(480), w.Pixels(360)));

  under_pointer_ = w.ControlWidget(Control::ImportHandle);
  w.TipTick();
  EXPECT_EQ(w.TipPanel()->text(), QStringLiteral("ﾊﾝﾄﾞﾙ取込"));
  EXPECT_EQ(w.TipPanel()->pos(), QPoint(w.Pixels(1540), w.Pixels(720)));

  // A text field has no tip, and moving onto it must also hide the one shown before.
  under_pointer_ = w.IdField();
  w.TipTick();
  EXPECT_FALSE(w.TipPanel()->isVisible());

  under_pointer_ = w.ControlWidget(Control::CopyHandle);
  w.TipTick();
  EXPECT_TRUE(w.TipPanel()->isVisible());
  // Every command hides the tip first.
  Act(Command::Count)->trigger();
  EXPECT_FALSE(w.TipPanel()->isVisible());
}

TEST_F(MainWindowTest, TipTimerShowsAndHidesTheTip) {
  MainWindow& w = Open();
  under_pointer_ = w.ControlWidget(Control::Link);
  // The timer ticks every 100 ms; the limit of 2000 ms leaves room for a slow machine.
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.TipPanel()->isVisible(); }, 2000));
  EXPECT_EQ(w.TipPanel()->text(), QStringLiteral("Quolan連動"));
  under_pointer_ = nullptr;
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w.TipPanel()->isVisible(); }, 2000));

  // With tips off the panel is never shown; switched on, it shows at the next tick.
  Act(Command::TipHelp)->trigger();
  under_pointer_ = w.ControlWidget(Control::Link);
  // Time for about three ticks, enough for the tip to appear if the timer were still running.
  QTest::qWait(300);
  EXPECT_FALSE(w.TipPanel()->isVisible());
  Act(Command::TipHelp)->trigger();
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.TipPanel()->isVisible(); }, 2000));
}

TEST_F(MainWindowTest, NoTipForTheHiddenCountButton) {
  MainWindow& w = Open();
  under_pointer_ = w.ControlWidget(Control::Count);
  w.TipTick();
  EXPECT_EQ(w.TipPanel()->text(), QStringLiteral("件数"));
  EXPECT_EQ(w.TipPanel()->pos(), QPoint(w.Pixels(2400), w.Pixels(360)));
  // The pointer still names the count button, but this layout hides it, so neither the timer's
  // ticks nor the direct one may show its tip.
  Act(Command::SizeMoreMini)->trigger();
  QTest::qWait(300);
  w.TipTick();
  EXPECT_FALSE(w.TipPanel()->isVisible());
}

TEST_F(MainWindowTest, RecordAndFieldCommandsRunThroughTheWindow) {
  MainWindow& w = Open();
  NoCaptureList capture_list;
  // The record commands come first because the field commands are built on them. Both work on the
  // window itself as the edit strip, so typed text and command results meet in the real fields.
  RecordCommands records(w, capture_list, *state_, prompter_, ui_, {});
  platform::MemoryClipboard clipboard;
  ClipboardCommands field_commands(w, records, *state_, prompter_, clipboard);
  // Replaces the window's whole map of commands, which is empty until then; from here on buttons
  // and menu items run the real commands.
  w.hooks().commands = WireEditStripCommands(records, field_commands);

  Type(w.IdField(), "ABC");
  Type(w.HandleField(), QStringLiteral("はなこ"));
  Act(Command::CopyWithHeader)->trigger();
  EXPECT_EQ(clipboard.Text(), "TO:ABC\r\nSUB:");
  qobject_cast<QPushButton*>(w.ControlWidget(Control::NextGroup))->click();
  EXPECT_EQ(w.CurrentGroup(), 1);
  qobject_cast<QToolButton*>(w.ControlWidget(Control::Register))->click();
  // The checks below need the record, so the test stops here if it was not registered.
  ASSERT_EQ(state_->ledger.RecordCount(), 1);
  EXPECT_EQ(w.DateLabel(), "2024-05-06 07:08:09");

  qobject_cast<QToolButton*>(w.ControlWidget(Control::ClearAll))->click();
  EXPECT_EQ(w.IdText(), "");
  EXPECT_FALSE(w.ControlWidget(Control::ClearAll)->isEnabled());

  // The fields were cleared, so the handle and the mark that appear after the search come from the
  // ledger.
  Type(w.IdField(), "ABC");
  qobject_cast<QToolButton*>(w.ControlWidget(Control::Search))->click();
  EXPECT_EQ(w.HandleText(), testing::Sjis("はなこ"));
  EXPECT_EQ(w.GroupLabel(), testing::Sjis("☆"));
  EXPECT_TRUE(w.ControlWidget(Control::Delete)->isEnabled());
  EXPECT_TRUE(prompter_.boxes().empty());
}

// ---- shut-down ----

TEST_F(MainWindowTest, ClosingWritesThePositionInTheNormalState) {
  MainWindow& w = Open();
  int companions_closed = 0;
  int link_ended = 0;
  w.hooks().CloseCompanionWindows = [&] { ++companions_closed; };
  w.hooks().EndTerminalLink = [&] { ++link_ended; };
  // 150 * 15 = 2250 and 75 * 15 = 1125: the position is stored in twips, as it is read at the
  // start.
  w.move(150, 75);
  Act(Command::Exit)->trigger();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(IniInt("Window", "MainLeft"), 2250);
  EXPECT_EQ(IniInt("Window", "MainTop"), 1125);
  // Exit goes through the normal closing of the window, which calls each hook once and closes the
  // help viewer.
  EXPECT_EQ(companions_closed, 1);
  EXPECT_EQ(link_ended, 1);
  EXPECT_EQ(help_.calls, std::vector<std::string>{"close"});
}

TEST_F(MainWindowTest, ThePositionIsNotWrittenWhenMinimised) {
  MainWindow& w = Open();
  w.showMinimized();
  QCoreApplication::processEvents();
  // The test proves nothing unless the platform really minimised the window, so it stops here
  // otherwise.
  ASSERT_TRUE(w.windowState() & Qt::WindowMinimized);
  w.close();
  // -999 is the helper's value for a missing key: the position of a minimised window is not
  // written, so it cannot become the place of the next start.
  EXPECT_EQ(IniInt("Window", "MainLeft"), -999);
  EXPECT_EQ(IniInt("Window", "MainTop"), -999);
}

TEST_F(MainWindowTest, BringToFrontRestoresAMinimisedWindow) {
  MainWindow& w = Open();
  w.showMinimized();
  QCoreApplication::processEvents();
  // Must take the window out of the minimised state as well as raise it, since a raised but
  // minimised window stays unseen.
  w.BringToFront();
  EXPECT_FALSE(w.windowState() & Qt::WindowMinimized);
  EXPECT_TRUE(w.isVisible());
}

}  // namespace
}  // namespace vorn::mainwin
