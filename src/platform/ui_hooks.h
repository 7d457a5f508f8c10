// What long domain loops ask of the user interface without knowing it: the hourglass pointer
// and a chance for pending window events to run.
#pragma once

namespace vorn::platform {

class UiHooks {
 public:
  virtual ~UiHooks() = default;
  virtual void BeginBusy() {}
  virtual void EndBusy() {}
  // Called once per item of a long loop; the implementation decides how often events really
  // run (about every 20 ms).
  virtual void PumpEvents() {}
};

// Hooks that do nothing: the command-line program and most tests.
inline UiHooks& NoUiHooks() {
  static UiHooks hooks;
  return hooks;
}

// The hourglass for one scope.
class BusyScope {
 public:
  explicit BusyScope(UiHooks& hooks) : hooks_(hooks) { hooks_.BeginBusy(); }
  ~BusyScope() { hooks_.EndBusy(); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  UiHooks& hooks_;
};

}  // namespace vorn::platform
