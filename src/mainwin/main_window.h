// The program's main window. It shows one ledger record in the edit strip, runs the commands of its
// picture buttons and menus, keeps the settings of its 設定 menu, and lays itself out in one of three
// sizes with tips under the buttons.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include "mainwin/command_ids.h"
#include "mainwin/edit_strip.h"
#include "mainwin/main_colors.h"
#include "mainwin/other_editions.h"
#include "mainwin/window_sizes.h"
#include "platform/help.h"
#include "platform/prompter.h"
#include "platform/ui_hooks.h"
#include "tools/app_state.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QLineEdit;
class QTimer;

namespace vorn::mainwin {

class FieldEdit;
class PictureButton;


// What other parts of the program provide to the main window: a hook for every command the
// window does not run itself (the application wires them all; its test checks each one).
struct MainWindowHooks {
  std::map<Command, std::function<void()>> commands;
  // The companion windows follow the main window into and out of the topmost band.
  std::function<void(bool)> CompanionsTopmost;
  // Shut-down: close the list, captured-ID list and online list windows; end the DDE link.
  std::function<void()> CloseCompanionWindows;
  std::function<void()> EndTerminalLink;
};

// What tests set instead of the machine's own values.
struct MainWindowSetup {
  std::optional<int> font_class;  // measured from "H" when not given
  std::optional<double> dpi;      // the screen's logical DPI when not given
  // The widget under the mouse pointer, for the tip tick.
  std::function<QWidget*()> widget_under_pointer;
};

class MainWindow final : public QMainWindow, public EditStrip, public ColoredWindow {
 public:
  MainWindow(tools::AppState& state, platform::Prompter& prompter, platform::UiHooks& ui,
             platform::Help& help, MainWindowSetup setup = {});
  ~MainWindow() override;

  // The load steps after the instance checks. False when the program must end (a ledger
  // over its record limit).
  bool StartUp();

  MainWindowHooks& hooks() { return hooks_; }
  // Runs a command as its button or menu item does.
  void RunCommand(Command command);
  // True when the window runs the command itself or has its hook.
  bool Runs(Command command) const;
  // A second start asked this one to come to the front.
  void BringToFront();
  // Help at a context number, for the other windows.
  void ShowHelpContext(int context);
  // The online list disables the link command while it is open.
  void SetTerminalLinkEnabled(bool enabled);
  // The colours of section Color, applied at once (the colour settings dialog).
  void ApplyColors(const MainColors& colors) override;
  const MainColors& Colors() const override { return colors_; }
  // One tick of the tip timer.
  void TipTick();

  // EditStrip: texts are cp932.
  std::string IdText() const override;
  void SetIdText(std::string_view text) override;
  bool PlaceHandedOverId(std::string_view text) override;
  std::string HandleText() const override;
  void SetHandleText(std::string_view text) override;
  std::string MemoText() const override;
  void SetMemoText(std::string_view text) override;
  std::string GroupLabel() const override;
  void SetGroupLabel(std::string_view symbol) override;
  std::string DateLabel() const override;
  void SetDateLabel(std::string_view text) override;
  void SetDetailViewText(std::string_view text) override;
  int CurrentGroup() const override { return current_group_; }
  void SetCurrentGroup(int group) override { current_group_ = group; }
  void FocusId() override;
  void FocusHandle() override;
  void FocusMemo() override;

  // The window's state, for the other windows and for tests.
  int WindowSizeMode() const { return window_size_mode_; }
  int FontClass() const { return font_class_; }
  int WidthTwips() const { return width_twips_; }
  // The rows' places in the current layout and fonts.
  const RowPlaces& Rows() const { return rows_; }
  int Pixels(double twips) const;
  // The two rows of fields (global coordinates): boxes about the shown record leave it
  // uncovered.
  QRect EntryStripArea() const;

  QAction* Action(Command command) const;
  QMenu* Menu(int index) const { return menus_[static_cast<size_t>(index)]; }
  QWidget* ControlWidget(Control control) const { return controls_[static_cast<size_t>(control)]; }
  PictureButton* Picture(Control control) const;
  FieldEdit* IdField() const { return id_field_; }
  FieldEdit* HandleField() const { return handle_field_; }
  FieldEdit* MemoField() const { return memo_field_; }
  QLabel* TipPanel() const { return tip_panel_; }
  QTimer* TipTimer() const { return tip_timer_; }
  QPlainTextEdit* DetailView() const { return detail_view_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  QWidget* Central() const;

  void OnIdChanged();
  void OnHandleChanged();
  void UpdateAvailability();
  void EmptyField(FieldEdit& field);

  void WireOwnCommands();
  const std::function<void()>* Handler(Command command) const;
  void ToggleTopWindow();
  void ToggleTipHelp();
  void ToggleDetailView();
  void ToggleDateOverwrite();
  void ToggleHpVan();
  void ChooseSize(int size_mode);
  void ChooseDetailViewFont();
  void ShowCountReport();
  void ShowAbout();

  void ApplyTopWindow();
  void ApplyTipHelp();
  void ApplyWindowSize();
  void ApplyDetailViewFont(const platform::FontChoice& font);
  void SetDetailViewShown(bool shown);
  void ResizeToModel();
  void PlaceDetailView();
  void PlaceWindow(int left_twips, int top_twips);
  void SetCheck(Command command, bool on);
  void ShutDown();

  tools::AppState& state_;
  platform::Prompter& prompter_;
  platform::UiHooks& ui_;
  platform::Help& help_;
  MainWindowSetup setup_;
  MainWindowHooks hooks_;
  std::map<Command, std::function<void()>> own_commands_;
  double dpi_;

  int current_group_ = 0;        // CurrentGroup
  int window_size_mode_ = 0;     // WindowSizeMode
  int font_class_ = 24;          // FontClass
  int width_twips_ = 0;
  RowPlaces rows_{};
  bool detail_view_on_ = false;
  bool tip_help_on_ = true;
  bool terminal_link_enabled_ = true;
  bool id_refused_ = false;  // the input checks emptied the ID field just now
  bool shut_down_ = false;
  MainColors colors_;
  platform::FontChoice detail_font_;

  std::array<QWidget*, kControlCount> controls_{};
  std::array<QMenu*, 4> menus_{};
  std::map<Command, QAction*> actions_;
  std::map<Command, QWidget*> command_buttons_;
  FieldEdit* id_field_ = nullptr;
  FieldEdit* handle_field_ = nullptr;
  FieldEdit* memo_field_ = nullptr;
  QLabel* group_label_ = nullptr;
  QLabel* date_label_ = nullptr;
  QPlainTextEdit* detail_view_ = nullptr;  // the shown record's detail text, read-only
  QLabel* tip_panel_ = nullptr;        // the tip under the buttons
  QTimer* tip_timer_ = nullptr;        // each tick shows the tip of the button under the pointer
};

}  // namespace vorn::mainwin
