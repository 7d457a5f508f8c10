// The user-interface hooks of the desktop program: the hourglass as Qt's override cursor,
// and pending events run at most every ~20 ms of a long loop.
#pragma once

#include <QElapsedTimer>

#include "platform/ui_hooks.h"

namespace vorn::platform {

class QtUiHooks final : public UiHooks {
 public:
  QtUiHooks();
  void BeginBusy() override;
  void EndBusy() override;
  void PumpEvents() override;

 private:
  QElapsedTimer since_pump_;
};

}  // namespace vorn::platform
