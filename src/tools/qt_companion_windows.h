// The windows that stand beside the main window while they are open: the data list, the
// capture list and the online list. Each registers once; its open flag, the shut-down, the
// topmost band and the disabling during long runs follow from the registration.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <array>

#include "tools/app_state.h"
#include "tools/bulk_registration.h"

namespace vorn::tools {

// In the order the main window's shut-down closes them.
enum class Companion { DataList, CaptureList, OnlineList };
inline constexpr int kCompanionCount = 3;

class CompanionWindows final : public QObject, public RunWindows {
 public:
  CompanionWindows(QWidget& main, WindowFlags& flags);

  // The window's open flag (ListWindowOpen, CaptureListOpen, OnlineListOpen) is 1 from its
  // showing to its closing; minimising does not count as closing.
  void Register(Companion which, QWidget& window);

  bool IsOpen(Companion which) const;
  // The window while it is open, else nullptr.
  QWidget* OpenWindow(Companion which) const;
  // Closes every open companion, in shut-down order.
  void CloseAll();
  // Every open companion into or out of the topmost band, without moving or activating it.
  void SetTopmost(bool on);

  // RunWindows: the main window and the two lists the file command and the bulk registration
  // disable and take out of the topmost band.
  bool IsOpen(RunWindow window) const override;
  void SetEnabled(RunWindow window, bool enabled) override;
  void SetTopmost(RunWindow window, bool on) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool& Flag(Companion which);
  QWidget* Widget(RunWindow window) const;

  QPointer<QWidget> main_;
  WindowFlags& flags_;
  std::array<QPointer<QWidget>, kCompanionCount> windows_;
};

}  // namespace vorn::tools
