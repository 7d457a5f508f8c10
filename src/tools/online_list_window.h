// The online list. The entries the parser captures from the terminal's lines
// while the link runs, the clock and the connection meter, and the options of the online
// capture.
#pragma once

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ledger/settings_keys.h"
#include "platform/prompter.h"
#include "tools/app_state.h"
#include "tools/capture_list_window.h"
#include "tools/captured_line_host.h"
#include "tools/online_meter.h"
#include "tools/qt_captured_line_view.h"

class QAction;
class QLabel;
class QTimer;

namespace vorn::tools {

// What the online list needs of the main window.
struct OnlineListHost {
  CapturedLineHost lines;
  std::function<void(int context)> show_help;
  // The window has closed: the main window's link command is available again.
  std::function<void()> closed;
  // A monotonic count of seconds for the meter.
  std::function<std::int64_t()> seconds;
};

// The check-mark options of the 設定 menu.
enum class OnlineOption { AutoSave, AutoSaveData, ReOnly, HideCharge };

class OnlineListWindow final : public QMainWindow {
  Q_OBJECT

 public:
  OnlineListWindow(AppState& state, platform::Prompter& prompter, OnlineListHost host,
                   QWidget* parent = nullptr);
  ~OnlineListWindow() override;

  CaptureListModel& model() { return *model_; }
  CapturedLineView& view() { return *view_; }
  const OnlineMeter& meter() const { return *meter_; }
  // The three panels: the clock, the minutes on line, the charge so far.
  QLabel& Panel(int index) const { return *panels_[static_cast<size_t>(index)]; }
  QTimer& Timer() const { return *timer_; }

  // Shows the window with an empty list and the meter started; placement, options and
  // colours as the settings hold them.
  void Open();

  // The commands of the menus and the mouse.
  void Tick();
  void ToggleOption(OnlineOption option);
  void ResetMeter();
  void AskBillPerMinute();
  void ChooseListColor(bool text);
  void HandOver(int line);
  void CopyHandleOfSelectedLine();
  // The check marks follow the options in memory (a full ledger switches AutoSave off).
  void ShowOptionChecks();

  QAction* OptionAction(OnlineOption option) const {
    return option_actions_[static_cast<size_t>(option)];
  }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildMenus();
  void PlaceControls();
  void ShowMeter();
  void ApplyListColors();
  bool OptionOn(OnlineOption option) const;
  std::int64_t Seconds() const;

  AppState& state_;
  platform::Prompter& prompter_;
  OnlineListHost host_;
  CaptureListModel* model_;
  CapturedLineView* view_;
  std::array<QLabel*, 3> panels_{};
  QTimer* timer_;
  std::unique_ptr<OnlineMeter> meter_;
  std::array<QAction*, 4> option_actions_{};
  platform::ColorValue back_color_ = 0;
  platform::ColorValue fore_color_ = 0;
};

}  // namespace vorn::tools
