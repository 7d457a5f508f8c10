// The other top-level windows of the desktop: their captions, bringing one to the front and
// typing keystrokes into the active one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn::platform {

// How one keystroke string fared.
struct TypeResult {
  enum class Kind { Typed, WindowGone, Failed };
  Kind kind = Kind::Typed;
  int error = 0;  // the system's error number when Failed
};

class DesktopWindows {
 public:
  virtual ~DesktopWindows() = default;
  // Captions (UTF-8) of the top-level windows, front to back where the system tells.
  virtual std::vector<std::string> TopLevelCaptions() = 0;
  // Activates the first window whose caption is exactly `caption`; false when none has it.
  virtual bool Activate(std::string_view caption) = 0;
  // Types one keystroke string (UTF-8) into the active window and returns once it has been
  // processed. The string is interpreted: "{X}" types X itself ("{+}" a plus sign, "{{}" a
  // brace), "{ENTER}" the Return key; every other character is typed as it stands.
  virtual TypeResult Type(std::string_view keystrokes) = 0;
};

// A fixed list of windows that records what would have been activated and typed, for tests
// and the command-line program.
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
  TypeResult Type(std::string_view keystrokes) override {
    if (activated.empty()) return {TypeResult::Kind::WindowGone, 0};
    typed.emplace_back(keystrokes);
    return next_type_result;
  }
  // The window list changes, as when the terminal closes.
  void SetCaptions(std::vector<std::string> captions) { captions_ = std::move(captions); }

  std::vector<std::string> activated;
  std::vector<std::string> typed;
  TypeResult next_type_result;

 private:
  std::vector<std::string> captions_;
};

}  // namespace vorn::platform
