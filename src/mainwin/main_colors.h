// The sixteen colours of the main window (section Color), in the order the colour settings
// write them.
#pragma once

#include <array>

#include "ledger/settings.h"
#include "platform/prompter.h"

namespace vorn::mainwin {

enum class ColorSlot {
  Back, IdText, IdBack, HandleText, HandleBack, GroupText, GroupBack, MemoText, MemoBack,
  DateText, DateBack, IdButton, HandleButton, GroupButton, DetailText, DetailBack,
};
inline constexpr int kColorSlotCount = 16;

using MainColors = std::array<platform::ColorValue, kColorSlotCount>;

// The key of each slot.
const std::array<const ledger::TextKey*, kColorSlotCount>& MainColorKeys();

MainColors DefaultMainColors();
// A stored value that is no colour gives that slot's default.
MainColors ReadMainColors(const ledger::Settings& settings);

// The main window as the colour settings see it: its colours, shown at once when set.
class ColoredWindow {
 public:
  virtual ~ColoredWindow() = default;
  virtual const MainColors& Colors() const = 0;
  virtual void ApplyColors(const MainColors& colors) = 0;
};

inline platform::ColorValue ColorOf(const MainColors& colors, ColorSlot slot) {
  return colors[static_cast<size_t>(slot)];
}

}  // namespace vorn::mainwin
