// The windows that the file command and the bulk registration disable and take out of the
// topmost band, as Qt widgets: the main window, the capture list and the data list window.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "tools/bulk_registration.h"

namespace vorn::tools {

class QtRunWindows final : public RunWindows {
 public:
  // `data_list` gives the data list window while it is open, else nullptr.
  QtRunWindows(QWidget& main, QWidget& capture_list, std::function<QWidget*()> data_list)
      : main_(&main), capture_list_(&capture_list), data_list_(std::move(data_list)) {}

  bool IsOpen(RunWindow window) const override;
  void SetEnabled(RunWindow window, bool enabled) override;
  void SetTopmost(RunWindow window, bool on) override;

 private:
  QWidget* Widget(RunWindow window) const;

  QPointer<QWidget> main_;
  QPointer<QWidget> capture_list_;
  std::function<QWidget*()> data_list_;
};

}  // namespace vorn::tools
