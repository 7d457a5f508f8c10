// The other top-level windows of the desktop: their captions and bringing one to the front.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn::platform {

class DesktopWindows {
 public:
  virtual ~DesktopWindows() = default;
  // Captions (UTF-8) of the top-level windows, front to back where the system tells.
  virtual std::vector<std::string> TopLevelCaptions() = 0;
  // Activates the first window whose caption is exactly `caption`; false when none has it.
  virtual bool Activate(std::string_view caption) = 0;
};

// A fixed list of windows, for tests and the command-line program.
class FixedDesktopWindows final : public DesktopWindows {
 public:
  explicit FixedDesktopWindows(std::vector<std::string> captions = {})
      : captions_(std::move(captions)) {}
  std::vector<std::string> TopLevelCaptions() override { return captions_; }
  bool Activate(std::string_view caption) override {
    for (const auto& c : captions_) {
      if (c == caption) {
        activated.push_back(c);
        return true;
      }
    }
    return false;
  }
  std::vector<std::string> activated;

 private:
  std::vector<std::string> captions_;
};

}  // namespace vorn::platform
