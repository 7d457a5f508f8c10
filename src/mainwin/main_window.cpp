/*
 * Builds the main window, keeps its controls consistent with the fields and options, and runs its
 * commands. The constructor creates controls, menus and command handlers; StartUp then applies the
 * stored settings and opens the ledger. Menu actions and buttons both end in RunCommand, which
 * looks for a handler among the window's own commands and then in the hooks. Field changes pass
 * through validation to UpdateAvailability, which enables actions and buttons together. Sizes come
 * from a table in twips, chosen by window_size_mode_, and are turned into pixels with dpi_.
 */
#include "mainwin/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "ledger/font_setting.h"
#include "ledger/settings_keys.h"
#include "mainwin/about_dialog.h"
#include "mainwin/command_availability.h"
#include "mainwin/field_edit_widget.h"
#include "mainwin/field_rules.h"
#include "mainwin/menu_tree.h"
#include "platform/menu_caption.h"
#include "platform/qt_fonts.h"
#include "mainwin/picture_button_widget.h"
#include "platform/qt_color.h"
#include "platform/qt_text.h"
#include "platform/qt_window_geometry.h"
#include "platform/twips.h"

namespace vorn::mainwin {
namespace {

namespace keys = ledger::keys;

// Below the detail view, inside the window.
constexpr int kDetailViewBottomMargin = 100;
// TipTick polls the pointer at this interval, ten times a second, while tips are on.
constexpr int kTipIntervalMs = 100;
constexpr double kWindowFontSize = 9;
constexpr double kTipFontSize = 9.6;

const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kMincho = QStringLiteral("ＭＳ 明朝");


// Ties a picture button to its slot in controls_, the command it runs and its Qt object name.
struct PictureControl {
  Control control;
  Command command;
  ButtonPictures pictures;
  const char* name;  // control name
};

// The order of the rows is free, since BuildControls files each button under its Control value and
// its Command.
const std::array<PictureControl, 15> kPictureControls{{
    {Control::Exit, Command::Exit, {QStringLiteral("exit"), false, false}, "cmdSYS(0)"},
    {Control::Detail, Command::DetailWindow, {QStringLiteral("detail"), true, true}, "cmdSYS(1)"},
    {Control::List, Command::ListWindow, {QStringLiteral("list"), false, false}, "cmdSYS(2)"},
    {Control::Count, Command::Count, {QStringLiteral("count"), false, false}, "cmdSYS(3)"},
    {Control::Search, Command::Search, {QStringLiteral("search"), true, true}, "cmdDATA(0)"},
    {Control::Register, Command::Register, {QStringLiteral("register"), true, true}, "cmdDATA(1)"},
    {Control::Delete, Command::Delete, {QStringLiteral("delete"), true, true}, "cmdDATA(2)"},
    {Control::ClearAll, Command::ClearAll, {QStringLiteral("clear_all"), true, false}, "cmdCLA(0)"},
    {Control::ClearId, Command::ClearId, {QStringLiteral("clear_id"), true, false}, "cmdCLA(1)"},
    {Control::ClearHandle, Command::ClearHandle, {QStringLiteral("clear_handle"), true, false},
     "cmdCLA(2)"},
    {Control::ClearMemo, Command::ClearMemo, {QStringLiteral("clear_memo"), true, false}, "cmdCLA(3)"},
    {Control::CopyId, Command::CopyId, {QStringLiteral("copy_id"), true, false}, "cmdCOPY(0)"},
    {Control::CopyHandle, Command::CopyHandle, {QStringLiteral("copy_handle"), true, false},
     "cmdCOPY(1)"},
    {Control::SendId, Command::SendId, {QStringLiteral("send_id"), true, false}, "cmdIDCONE"},
    {Control::Link, Command::TerminalLink, {QStringLiteral("link"), true, false}, "cmdCONECT"},
}};

struct CaptionButton {
  Control control;
  Command command;
  const char* caption;
  ColorSlot caption_color;
  const char* name;
};

// The order matters here: ApplyWindowSize takes the font size of button i from
// field_button_fonts[i] of the layout.
constexpr std::array<CaptionButton, 3> kCaptionButtons{{
    {Control::ImportId, Command::ImportId, "ID", ColorSlot::IdButton, "cmdMAIN(0)"},
    {Control::ImportHandle, Command::ImportHandle, "Han", ColorSlot::HandleButton, "cmdMAIN(1)"},
    {Control::NextGroup, Command::NextGroup, "Gp", ColorSlot::GroupButton, "cmdMAIN(2)"},
}};

// An index of 0 or more is appended in brackets, so a name "x" with index 2 gives "x(2)"; a
// negative index leaves the name alone.
QString ActionName(const MenuEntry& entry) {
  QString name = platform::FromUtf8(entry.name);
  if (entry.index >= 0) name += QStringLiteral("(%1)").arg(entry.index);
  return name;
}

// An action that is not checkable shows no mark, so a command passed to SetCheck has to be listed
// here.
bool IsCheckable(Command c) {
  switch (c) {
    case Command::TopWindow:
    case Command::TipHelp:
    case Command::DetailView:
    case Command::DateOverwrite:
    case Command::HpVan:
    case Command::SizeStandard:
    case Command::SizeMini:
    case Command::SizeMoreMini:
      return true;
    default:
      return false;
  }
}

// The position is the size mode, matching the numbers WireOwnCommands passes to ChooseSize.
constexpr std::array<Command, kSizeModeCount> kSizeCommands{
    Command::SizeStandard, Command::SizeMini, Command::SizeMoreMini};

// Changes a copy of the widget's own palette, so its other colour roles stay as they are. The
// automatic fill makes a label paint its background too.
void SetColors(QWidget& widget, QPalette::ColorRole text_role, QColor text,
               QPalette::ColorRole back_role, QColor back) {
  QPalette palette = widget.palette();
  palette.setColor(text_role, text);
  palette.setColor(back_role, back);
  widget.setPalette(palette);
  widget.setAutoFillBackground(true);
}

int OnOff(bool on) { return on ? 1 : 0; }

}  // namespace

// Leaves the stored settings unread; StartUp applies them. dpi_ is computed from setup_, as the
// parameter has been moved from by then, so setup_ must be declared before dpi_.
MainWindow::MainWindow(tools::AppState& state, platform::Prompter& prompter,
                       platform::UiHooks& ui, platform::Help& help, MainWindowSetup setup)
    : state_(state),
      prompter_(prompter),
      ui_(ui),
      help_(help),
      setup_(std::move(setup)),
      dpi_(setup_.dpi.value_or(platform::LogicalDpi(nullptr))),
      colors_(DefaultMainColors()) {
  setWindowTitle(platform::FromUtf8(kMainWindowCaption));
  setObjectName(QStringLiteral("frmMAIN"));
  QFont window_font(kGothic);
  window_font.setPointSizeF(kWindowFontSize);
  setFont(window_font);
  BuildControls();
  BuildMenus();
  WireOwnCommands();
  // A caller can supply its own lookup in the setup; TipTick calls it without a test, so it must
  // not stay empty.
  if (!setup_.widget_under_pointer) {
    setup_.widget_under_pointer = [] { return QApplication::widgetAt(QCursor::pos()); };
  }
}

MainWindow::~MainWindow() = default;

int MainWindow::Pixels(double twips) const { return platform::TwipsToPixels(twips, dpi_); }

QWidget* MainWindow::Central() const { return centralWidget(); }

// Creates the controls without positions, which ApplyWindowSize gives them later. Qt parents own
// the widgets, and the stored pointers are for access alone.
void MainWindow::BuildControls() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("frmMAINClient"));
  setCentralWidget(central);

  for (const PictureControl& p : kPictureControls) {
    auto* button = new PictureButton(p.pictures, central);
    button->setObjectName(QString::fromLatin1(p.name));
    const Command command = p.command;
    connect(button, &QToolButton::clicked, this, [this, command] { RunCommand(command); });
    controls_[static_cast<size_t>(p.control)] = button;
    // UpdateAvailability finds the button through this map, to enable it together with the menu
    // action.
    command_buttons_[command] = button;
  }
  for (const CaptionButton& b : kCaptionButtons) {
    auto* button = new QPushButton(QString::fromLatin1(b.caption), central);
    button->setObjectName(QString::fromLatin1(b.name));
    button->setFocusPolicy(Qt::NoFocus);
    const Command command = b.command;
    connect(button, &QPushButton::clicked, this, [this, command] { RunCommand(command); });
    controls_[static_cast<size_t>(b.control)] = button;
    command_buttons_[command] = button;
  }

  auto refused = [this] { prompter_.Warn(messages::kNoCp932Form); };
  id_field_ = new FieldEdit(kIdBytes, refused, central);
  id_field_->setObjectName(QStringLiteral("txtID"));
  handle_field_ = new FieldEdit(kHandleBytes, refused, central);
  handle_field_->setObjectName(QStringLiteral("txtHAN"));
  memo_field_ = new FieldEdit(kMemoBytes, refused, central);
  memo_field_->setObjectName(QStringLiteral("txtMEMO"));
  // QLineEdit sends textChanged for changes made by the program as well as by typing, so both go
  // through the same checks.
  connect(id_field_, &QLineEdit::textChanged, this, [this] { OnIdChanged(); });
  connect(handle_field_, &QLineEdit::textChanged, this, [this] { OnHandleChanged(); });
  connect(memo_field_, &QLineEdit::textChanged, this, [this] { UpdateAvailability(); });
  controls_[static_cast<size_t>(Control::IdField)] = id_field_;
  controls_[static_cast<size_t>(Control::HandleField)] = handle_field_;
  controls_[static_cast<size_t>(Control::MemoField)] = memo_field_;

  group_label_ = new QLabel(central);
  group_label_->setObjectName(QStringLiteral("labGP"));
  group_label_->setAlignment(Qt::AlignCenter);
  date_label_ = new QLabel(central);
  date_label_->setObjectName(QStringLiteral("labDATE"));
  date_label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  for (QLabel* label : {group_label_, date_label_}) {
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
  }
  controls_[static_cast<size_t>(Control::GroupLabel)] = group_label_;
  controls_[static_cast<size_t>(Control::DateLabel)] = date_label_;

  detail_view_ = new QPlainTextEdit(central);
  detail_view_->setObjectName(QStringLiteral("txtMAINMEMO"));
  // Stays hidden until SetDetailViewShown also makes room for it in the window.
  detail_view_->hide();
  controls_[static_cast<size_t>(Control::DetailView)] = detail_view_;

  tip_panel_ = new QLabel(central);
  tip_panel_->setObjectName(QStringLiteral("pnlTIP"));
  tip_panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  tip_panel_->setMargin(1);
  QFont tip_font(kGothic);
  tip_font.setPointSizeF(kTipFontSize);
  tip_panel_->setFont(tip_font);
  SetColors(*tip_panel_, QPalette::WindowText, palette().color(QPalette::ToolTipText),
            QPalette::Window, palette().color(QPalette::ToolTipBase));
  tip_panel_->hide();

  // Created stopped; ApplyTipHelp starts it when tips are on.
  tip_timer_ = new QTimer(this);
  tip_timer_->setObjectName(QStringLiteral("timHELP"));
  connect(tip_timer_, &QTimer::timeout, this, &MainWindow::TipTick);
}

// Fills the menu bar from the menu tables and records each action by command, for SetCheck and
// UpdateAvailability. Menus are filed by title index because ApplyWindowSize gives them new titles
// for each size.
void MainWindow::BuildMenus() {
  const SizeLayout& layout = LayoutOf(window_size_mode_);
  auto add_entry = [this](QMenu& menu, const MenuEntry& entry) {
    // An entry without a command is a separator, and gets no place in actions_.
    if (!entry.command) {
      menu.addSeparator()->setObjectName(platform::FromUtf8(entry.name));
      return;
    }
    QAction* action = menu.addAction(platform::MenuText((entry.caption)));
    action->setObjectName(ActionName(entry));
    const Command command = *entry.command;
    action->setCheckable(IsCheckable(command));
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    // The map holds one action for a command, so a second entry with the same command would take
    // the place of the first.
    actions_[command] = action;
  };
  for (const auto& menu_def : MainMenus()) {
    QMenu* menu = menuBar()->addMenu(
        platform::MenuText((layout.menu_titles[static_cast<size_t>(menu_def.title_index)])));
    menu->setObjectName(platform::FromUtf8(menu_def.name));
    menus_[static_cast<size_t>(menu_def.title_index)] = menu;
    for (const MenuEntry& entry : menu_def.entries) {
      if (entry.submenu) {
        QMenu* sub = menu->addMenu(platform::MenuText((entry.caption)));
        sub->setObjectName(platform::FromUtf8(entry.name));
        // The submenu flag stands for the list of window sizes; the entry itself carries no list
        // of its own.
        for (const MenuEntry& item : SizeMenuEntries()) add_entry(*sub, item);
      } else {
        add_entry(*menu, entry);
      }
    }
  }
}

// Null for a command that has no menu entry, which SetCheck accepts.
QAction* MainWindow::Action(Command command) const {
  auto it = actions_.find(command);
  return it == actions_.end() ? nullptr : it->second;
}

// Null when the control is of another kind; ApplyWindowSize uses the result untested, for controls
// listed in kPictureControls.
PictureButton* MainWindow::Picture(Control control) const {
  return dynamic_cast<PictureButton*>(ControlWidget(control));
}

// ---- start-up and shut-down ----

bool MainWindow::StartUp() {
  // The settings are applied in an order that later steps build on: options before the top window
  // state, size before detail view, and both before the position.
  platform::BusyScope busy(ui_);

  // FontClass from the letter "H" in the window's font.
  if (setup_.font_class) {
    // A class given in the setup replaces the measurement, making the layout independent of the
    // installed fonts.
    font_class_ = *setup_.font_class;
  } else {
    const QFontMetrics metrics(font());
    // The measurements are passed on in twips, 1440 to the inch: at 96 dpi an advance of 6 pixels
    // becomes 90.
    font_class_ = FontClassOf(platform::PixelsToTwips(metrics.horizontalAdvance(QLatin1Char('H')), dpi_),
                              platform::PixelsToTwips(metrics.height(), dpi_));
  }

  ApplyColors(ReadMainColors(state_.settings));

  const int left = state_.settings.Read(keys::MainLeft);
  const int top = state_.settings.Read(keys::MainTop);

  // ApplyTopWindow and the marks below read state_.options, so it has to be filled first.
  state_.options = ledger::ReadOptions(state_.settings);
  ApplyTopWindow();
  tip_help_on_ = state_.settings.Read(keys::TipHelp) != 0;
  ApplyTipHelp();
  SetCheck(Command::DateOverwrite, state_.options.DateOverwrite != 0);
  SetCheck(Command::HpVan, state_.options.HpVan != 0);

  ApplyDetailViewFont(ledger::ReadFont(state_.settings, keys::DetailViewFont));

  const int size_mode = state_.settings.Read(keys::MainSize);
  // The mode indexes the layout and tip tables, so a stored value outside the range, such as -1,
  // becomes 0.
  window_size_mode_ = size_mode >= 0 && size_mode < kSizeModeCount ? size_mode : 0;
  ApplyWindowSize();

  // Comes after ApplyWindowSize, because showing the view adds its height to the size the window
  // already has.
  if (state_.settings.Read(keys::DetailView) != 0) SetDetailViewShown(true);
  SetCheck(Command::DetailView, detail_view_on_);

  // The position once the size is known, so that a window off every screen can be put on one.
  PlaceWindow(left, top);

  // Too many records is the one load result that stops the start; any other lets the window open.
  if (state_.ledger.Open(prompter_, ui_) == ledger::LoadResult::TooManyRecords) return false;
  detail_view_->setReadOnly(true);
  UpdateAvailability();
  return true;
}

// The size has to be final here, since OnSomeScreen judges the whole window rectangle.
void MainWindow::PlaceWindow(int left_twips, int top_twips) {
  const QPoint wanted(Pixels(left_twips), Pixels(top_twips));
  move(platform::OnSomeScreen(wanted, size()));
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Runs while the window still has its position, which ShutDown stores.
  ShutDown();
  QMainWindow::closeEvent(event);
}

void MainWindow::ShutDown() {
  // Makes a second call harmless, whether it comes from another close event or from a direct call.
  if (shut_down_) return;
  shut_down_ = true;
  platform::BusyScope busy(ui_);
  // The hooks are optional, so each is tested before it is called.
  if (hooks_.CloseCompanionWindows) hooks_.CloseCompanionWindows();
  if (hooks_.EndTerminalLink) hooks_.EndTerminalLink();
  help_.Close();
  tip_timer_->stop();
  // A minimized, maximized or full-screen window is not at its normal position, so the values
  // stored earlier are kept.
  if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
    state_.settings.Write(ledger::SettingsBatch()
                              .Set(keys::MainLeft, platform::PixelsToTwips(x(), dpi_))
                              .Set(keys::MainTop, platform::PixelsToTwips(y(), dpi_)));
  }
}

void MainWindow::BringToFront() {
  // Raising a minimized window does not restore it, so that is done first.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

// ---- the edit strip ----

std::string MainWindow::IdText() const { return platform::ToCp932Lossy(id_field_->text()); }
// Text enters and leaves this class as cp932 bytes, while the widgets hold QString. Setting a
// field here runs the same change handlers as typing.
void MainWindow::SetIdText(std::string_view text) { id_field_->SetTextFromProgram(platform::FromCp932(text)); }
std::string MainWindow::HandleText() const { return platform::ToCp932Lossy(handle_field_->text()); }
void MainWindow::SetHandleText(std::string_view text) {
  handle_field_->SetTextFromProgram(platform::FromCp932(text));
}
std::string MainWindow::MemoText() const { return platform::ToCp932Lossy(memo_field_->text()); }
void MainWindow::SetMemoText(std::string_view text) { memo_field_->SetTextFromProgram(platform::FromCp932(text)); }
std::string MainWindow::GroupLabel() const { return platform::ToCp932Lossy(group_label_->text()); }
void MainWindow::SetGroupLabel(std::string_view symbol) { group_label_->setText(platform::FromCp932(symbol)); }
std::string MainWindow::DateLabel() const { return platform::ToCp932Lossy(date_label_->text()); }
void MainWindow::SetDateLabel(std::string_view text) { date_label_->setText(platform::FromCp932(text)); }
void MainWindow::SetDetailViewText(std::string_view text) {
  detail_view_->setPlainText(platform::FromCp932(text));
}
void MainWindow::FocusId() { id_field_->setFocus(); }
void MainWindow::FocusHandle() { handle_field_->setFocus(); }
void MainWindow::FocusMemo() { memo_field_->setFocus(); }

void MainWindow::EmptyField(FieldEdit& field) { field.SetTextFromProgram(QString()); }

// Tells the caller whether the ID was accepted. OnIdChanged runs inside SetTextFromProgram and
// raises id_refused_ on a problem, so the flag must be cleared before the text is set and read
// after it.
bool MainWindow::PlaceHandedOverId(std::string_view text) {
  id_refused_ = false;
  id_field_->SetTextFromProgram(platform::FromCp932(text));
  return !id_refused_;
}

void MainWindow::OnIdChanged() {
  // The detail text goes with every change of the ID, refused or not, so it cannot remain beside a
  // different one.
  detail_view_->clear();
  if (auto problem = IdInputProblem(IdText())) {
    id_refused_ = true;
    prompter_.Warn(*problem);
    // Emptying the field changes its text and so calls this handler again. That inner call reaches
    // UpdateAvailability, which is why this one can return without it.
    EmptyField(*id_field_);
    return;
  }
  UpdateAvailability();
}

// Works as OnIdChanged does, with the inner call after emptying left to update the availability,
// but leaves the detail view and id_refused_ alone.
void MainWindow::OnHandleChanged() {
  if (auto problem = HandleInputProblem(HandleText())) {
    prompter_.Warn(*problem);
    EmptyField(*handle_field_);
    return;
  }
  UpdateAvailability();
}

// Sets each action and the button of the same command from which fields hold text. The loop runs
// over the menu actions, so a button whose command has no menu entry is not touched here.
void MainWindow::UpdateAvailability() {
  const FilledFields filled{!id_field_->text().isEmpty(), !handle_field_->text().isEmpty(),
                            !memo_field_->text().isEmpty()};
  for (auto& [command, action] : actions_) {
    bool enabled = IsAvailable(command, filled);
    // The link command follows its own switch and not the fields.
    if (command == Command::TerminalLink) enabled = terminal_link_enabled_;
    action->setEnabled(enabled);
    auto button = command_buttons_.find(command);
    if (button != command_buttons_.end()) button->second->setEnabled(enabled);
  }
  // The group and date are shown for an ID or a handle; with both fields empty they are reset,
  // even if the memo still has text.
  if (!filled.id && !filled.handle) {
    group_label_->clear();
    date_label_->clear();
    current_group_ = 0;
  }
}

void MainWindow::SetTerminalLinkEnabled(bool enabled) {
  // Stored and not just applied, because the next field change recomputes every action.
  terminal_link_enabled_ = enabled;
  UpdateAvailability();
}

// ---- commands ----

void MainWindow::RunCommand(Command command) {
  // A tip would otherwise stay over the window while a command opens a dialog.
  tip_panel_->hide();
  // A command without a handler does nothing; Runs lets a caller find that out beforehand.
  if (const auto* run = Handler(command)) (*run)();
}

bool MainWindow::Runs(Command command) const { return Handler(command) != nullptr; }

// The window's own handler wins over a hook for the same command, and an empty function counts as
// none. The result points into the table, so it holds only as long as that entry stays in place.
const std::function<void()>* MainWindow::Handler(Command command) const {
  for (const auto* table : {&own_commands_, &hooks_.commands}) {
    auto found = table->find(command);
    if (found != table->end() && found->second) return &found->second;
  }
  return nullptr;
}

// Lists the commands the window carries out itself; others need an entry in hooks_.commands to do
// anything.
void MainWindow::WireOwnCommands() {
  own_commands_ = {
      {Command::Exit, [this] { close(); }},
      {Command::Count, [this] { ShowCountReport(); }},
      {Command::TopWindow, [this] { ToggleTopWindow(); }},
      {Command::TipHelp, [this] { ToggleTipHelp(); }},
      {Command::DetailView, [this] { ToggleDetailView(); }},
      {Command::DateOverwrite, [this] { ToggleDateOverwrite(); }},
      {Command::HpVan, [this] { ToggleHpVan(); }},
      {Command::SizeStandard, [this] { ChooseSize(0); }},
      {Command::SizeMini, [this] { ChooseSize(1); }},
      {Command::SizeMoreMini, [this] { ChooseSize(2); }},
      {Command::DetailViewFont, [this] { ChooseDetailViewFont(); }},
      {Command::HelpContents, [this] { help_.ShowContents(); }},
      {Command::HelpKeyword, [this] { help_.ShowKeywordSearch(""); }},
      {Command::HelpOnHelp, [this] { help_.ShowHelpOnHelp(); }},
      {Command::About, [this] { ShowAbout(); }},
  };
}

void MainWindow::ShowHelpContext(int context) { help_.ShowContext(context); }

void MainWindow::ShowCountReport() {
  prompter_.Inform(ledger::messages::CountReport(state_.ledger.DataFileName(),
                                                 state_.ledger.RecordCount()));
}

void MainWindow::ShowAbout() {
  // exec returns when the dialog is closed, so it can live on the stack although it has a parent.
  AboutDialog about(state_.options.TopWindowOn, dpi_, this);
  about.exec();
}

void MainWindow::SetCheck(Command command, bool on) {
  // setChecked does not send triggered, so setting the mark does not run the command again.
  if (QAction* action = Action(command)) action->setChecked(on);
}

// Changes the option, shows it in this window, passes it to the companion windows and then stores
// it. The option is a number, 0 or 1, as it is written to the settings.
void MainWindow::ToggleTopWindow() {
  state_.options.TopWindowOn = state_.options.TopWindowOn ? 0 : 1;
  ApplyTopWindow();
  if (hooks_.CompanionsTopmost) hooks_.CompanionsTopmost(state_.options.TopWindowOn != 0);
  state_.settings.Write(keys::TopWindow, state_.options.TopWindowOn);
}

// Also used by StartUp, so it neither writes the setting nor calls the companion hook.
void MainWindow::ApplyTopWindow() {
  const bool on = state_.options.TopWindowOn != 0;
  SetCheck(Command::TopWindow, on);
  platform::SetTopmost(*this, on);
}

void MainWindow::ToggleTipHelp() {
  tip_help_on_ = !tip_help_on_;
  ApplyTipHelp();
  state_.settings.Write(keys::TipHelp, OnOff(tip_help_on_));
}

// Stopping the timer alone would leave the last tip on screen, since TipTick would no longer run
// to hide it.
void MainWindow::ApplyTipHelp() {
  SetCheck(Command::TipHelp, tip_help_on_);
  if (tip_help_on_) {
    tip_timer_->start(kTipIntervalMs);
  } else {
    tip_timer_->stop();
    tip_panel_->hide();
  }
}

// SetDetailViewShown leaves the mark and the setting to its callers, so StartUp can use it without
// writing back what it has just read.
void MainWindow::ToggleDetailView() {
  SetDetailViewShown(!detail_view_on_);
  SetCheck(Command::DetailView, detail_view_on_);
  state_.settings.Write(keys::DetailView, OnOff(detail_view_on_));
}

void MainWindow::SetDetailViewShown(bool shown) {
  // The resize below is relative, so showing a view already shown would add the extra height
  // twice.
  if (shown == detail_view_on_) return;
  detail_view_on_ = shown;
  // Adds or removes the same number of pixels, so switching on and off returns the window to its
  // former height and keeps a height the user has dragged.
  resize(width(), height() + (shown ? 1 : -1) * Pixels(kDetailViewExtraHeight));
  detail_view_->setVisible(shown);
  PlaceDetailView();
}

void MainWindow::ToggleDateOverwrite() {
  state_.options.DateOverwrite = state_.options.DateOverwrite ? 0 : 1;
  SetCheck(Command::DateOverwrite, state_.options.DateOverwrite != 0);
  state_.settings.Write(keys::DateOverWrite, state_.options.DateOverwrite);
}

void MainWindow::ToggleHpVan() {
  state_.options.HpVan = state_.options.HpVan ? 0 : 1;
  SetCheck(Command::HpVan, state_.options.HpVan != 0);
  state_.settings.Write(keys::HpVan, state_.options.HpVan);
}

// The mode is not checked here, so callers must pass 0 to 2. Choosing the present size again is
// still useful: Qt has just cleared its mark, and ApplyWindowSize sets it again.
void MainWindow::ChooseSize(int size_mode) {
  state_.settings.Write(keys::MainSize, size_mode);
  window_size_mode_ = size_mode;
  ApplyWindowSize();
}

void MainWindow::ChooseDetailViewFont() {
  std::optional<platform::FontChoice> chosen = prompter_.ChooseFont(detail_font_, false);
  // Cancelling leaves both the font and the setting as they were.
  if (!chosen) return;
  ApplyDetailViewFont(*chosen);
  // Stores detail_font_ and not the choice, so the setting holds the size after
  // ApplicableFontSize.
  ledger::WriteFont(state_.settings, keys::DetailViewFont, detail_font_);
}

// Keeps the adjusted font, which also becomes the starting choice of the next font dialog.
void MainWindow::ApplyDetailViewFont(const platform::FontChoice& font) {
  detail_font_ = font;
  detail_font_.point_size = platform::ApplicableFontSize(font.point_size);
  detail_view_->setFont(platform::ToQFont(detail_font_));
}

// ---- colours ----

void MainWindow::ApplyColors(const MainColors& colors) {
  colors_ = colors;
  // Colours are resolved against the application's palette, as the widgets' own palettes are
  // changed by this method.
  const QPalette& base = QApplication::palette();
  auto color = [&](ColorSlot slot) { return platform::ToQColor(ColorOf(colors, slot), base); };
  QPalette back = Central()->palette();
  back.setColor(QPalette::Window, color(ColorSlot::Back));
  Central()->setPalette(back);
  Central()->setAutoFillBackground(true);
  // Edit fields paint with the Text and Base roles, labels with WindowText and Window, so the
  // pairs below differ by kind of widget.
  SetColors(*id_field_, QPalette::Text, color(ColorSlot::IdText), QPalette::Base, color(ColorSlot::IdBack));
  SetColors(*handle_field_, QPalette::Text, color(ColorSlot::HandleText), QPalette::Base,
            color(ColorSlot::HandleBack));
  SetColors(*memo_field_, QPalette::Text, color(ColorSlot::MemoText), QPalette::Base,
            color(ColorSlot::MemoBack));
  SetColors(*group_label_, QPalette::WindowText, color(ColorSlot::GroupText), QPalette::Window,
            color(ColorSlot::GroupBack));
  SetColors(*date_label_, QPalette::WindowText, color(ColorSlot::DateText), QPalette::Window,
            color(ColorSlot::DateBack));
  SetColors(*detail_view_, QPalette::Text, color(ColorSlot::DetailText), QPalette::Base,
            color(ColorSlot::DetailBack));
  for (const CaptionButton& b : kCaptionButtons) {
    QWidget* button = ControlWidget(b.control);
    QPalette palette = button->palette();
    // Only the caption changes colour; the button face keeps its own.
    palette.setColor(QPalette::ButtonText, color(b.caption_color));
    button->setPalette(palette);
  }
}

// ---- sizes ----

namespace {

// The height a row's text needs in its present font. An empty label keeps the size hint of
// the font it had when it last held text, so its height comes from its font alone.
int NeededHeight(const QWidget& text) {
  if (const auto* label = qobject_cast<const QLabel*>(&text)) {
    // Counts frame and margin above and below the text: a font 12 pixels high with a frame of 1
    // and no margin needs 14.
    return QFontMetrics(label->font()).height() + 2 * (label->frameWidth() + label->margin());
  }
  return text.minimumSizeHint().height();
}

}  // namespace

// Switches every part that depends on the size mode. The fonts are set first because the row
// height is measured from them, then the controls are placed, and the window is resized last from
// the resulting rows.
void MainWindow::ApplyWindowSize() {
  const SizeLayout& layout = LayoutOf(window_size_mode_);
  for (size_t i = 0; i < menus_.size(); ++i) {
    menus_[i]->setTitle(platform::MenuText((layout.menu_titles[i])));
  }
  for (Control c : {Control::Search, Control::Register, Control::Delete, Control::Detail}) {
    Picture(c)->SetSmallSet(layout.small_pictures);
  }
  auto font = [](const QString& family, double size) {
    QFont f(family);
    f.setPointSizeF(size);
    return f;
  };
  for (FieldEdit* field : {id_field_, handle_field_, memo_field_}) field->setFont(font(kGothic, layout.field_font));
  for (size_t i = 0; i < kCaptionButtons.size(); ++i) {
    ControlWidget(kCaptionButtons[i].control)->setFont(font(kGothic, layout.field_button_fonts[i]));
  }
  group_label_->setFont(font(kMincho, layout.group_font));
  date_label_->setFont(font(kGothic, DateFontSize(layout, font_class_)));
  // Marks one size and clears the others, since the actions are not in an exclusive group: mode 1
  // marks SizeMini alone.
  for (int k = 0; k < kSizeModeCount; ++k) SetCheck(kSizeCommands[static_cast<size_t>(k)], k == window_size_mode_);
  // The tip was placed for the former size; TipTick shows it again at its new place.
  tip_panel_->hide();

  // The rows as tall as their texts need in these fonts, the places across from the table.
  int content_height = 0;
  for (QWidget* text : {static_cast<QWidget*>(id_field_), static_cast<QWidget*>(handle_field_),
                        static_cast<QWidget*>(memo_field_), static_cast<QWidget*>(group_label_),
                        static_cast<QWidget*>(date_label_)}) {
    // The tallest text sets the height for both rows: needs of 14, 18 and 16 give 18.
    content_height = qMax(content_height, NeededHeight(*text));
  }
  // Kept in rows_ because ResizeToModel and PlaceDetailView use the same measurements.
  rows_ = PlaceRows(layout, content_height, dpi_);
  for (int i = 0; i < kControlCount; ++i) {
    const auto control = static_cast<Control>(i);
    // PlaceDetailView handles this one, as its size follows the window and its visibility the
    // user's choice.
    if (control == Control::DetailView) continue;
    const Box& box = layout.boxes[static_cast<size_t>(i)];
    const int row = RowOf(control);
    // Row 0 means the control is in neither row and takes its top and height from the table.
    const int top = row == 1 ? rows_.row_one_top : row == 2 ? rows_.row_two_top : Pixels(box.top);
    const int height = row ? rows_.row_height : Pixels(box.height);
    QWidget* widget = controls_[static_cast<size_t>(i)];
    widget->setGeometry(Pixels(box.left), top, Pixels(box.width), height);
    // A width of 0 in the table means the control is absent in this size.
    widget->setVisible(box.width > 0);
  }

  width_twips_ = layout.width;
  ResizeToModel();
}

// Sets the window size from the layout, discarding a height or width the user has dragged.
void MainWindow::ResizeToModel() {
  const int detail = detail_view_on_ ? Pixels(kDetailViewExtraHeight) : 0;
  // The size hint is used because the menu bar may not have been laid out yet, as at start-up.
  resize(Pixels(width_twips_), menuBar()->sizeHint().height() + rows_.client_height + detail);
  // A resize to the same size sends no resize event, yet rows_ may have moved the top of the view.
  PlaceDetailView();
}

// Joins the rectangles of the row controls shown in this size and returns the result in screen
// coordinates. Visibility is asked relative to the central widget, so the answer does not depend
// on the window itself being shown.
QRect MainWindow::EntryStripArea() const {
  QRect rows;
  for (int i = 0; i < kControlCount; ++i) {
    const auto c = static_cast<Control>(i);
    if (RowOf(c) && ControlWidget(c)->isVisibleTo(Central())) rows |= ControlWidget(c)->geometry();
  }
  return QRect(Central()->mapToGlobal(rows.topLeft()), rows.size());
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The view is in no Qt layout, so it has to be fitted again whenever the window changes size.
  PlaceDetailView();
}

void MainWindow::PlaceDetailView() {
  const Box& box = LayoutOf(window_size_mode_).boxes[static_cast<size_t>(Control::DetailView)];
  const int top = rows_.detail_top;
  // The view takes what is left below the rows, less the margin. With a central height of 50 and a
  // top of 60 this is negative, and is cut to 0 below.
  const int height = Central()->height() - top - Pixels(kDetailViewBottomMargin);
  detail_view_->setGeometry(Pixels(box.left), top, qMax(0, width() - Pixels(kDetailViewMargin)),
                            qMax(0, height));
}

// ---- tips ----

void MainWindow::TipTick() {
  // Looks up the pointer afresh on each tick, so the tip follows it without enter or leave events
  // from the buttons.
  QWidget* under = setup_.widget_under_pointer();
  for (const Tip& tip : Tips()) {
    QWidget* button = ControlWidget(tip.button);
    // A child of the button counts as the button; with no widget under the pointer no entry
    // matches and the tip is hidden.
    if (!under || !button->isVisible() || (under != button && !button->isAncestorOf(under))) continue;
    const std::optional<int> left = tip.lefts[static_cast<size_t>(window_size_mode_)];
    // No left position means this button has no tip in the present size, so the search ends and
    // the panel is hidden.
    if (!left) break;
    const int top = IsRowOneButton(tip.button) ? kRowOneTipTop[window_size_mode_] : kTipTop;
    tip_panel_->setText(platform::FromUtf8(tip.text));
    // The panel takes the size of the new text before it is moved and shown, so it does not appear
    // with the width of the last one.
    tip_panel_->adjustSize();
    tip_panel_->move(Pixels(*left), Pixels(top));
    tip_panel_->show();
    tip_panel_->raise();
    return;
  }
  // Reached when no tip applies, which is how the panel disappears once the pointer leaves a
  // button.
  tip_panel_->hide();
}

}  // namespace vorn::mainwin
