/*
 * Reads the main window's colours from the settings, starting from the defaults of the keys. Both
 * readers index MainColorKeys by slot number, so its order has to follow ColorSlot.
 */
#include "mainwin/main_colors.h"

#include "platform/color_value.h"

namespace vorn::mainwin {

const std::array<const ledger::TextKey*, kColorSlotCount>& MainColorKeys() {
  namespace k = ledger::keys;
  static const std::array<const ledger::TextKey*, kColorSlotCount> keys{
      &k::Back,    &k::IDFont,   &k::IDBack,   &k::HANFont, &k::HANBack, &k::GPFont,
      &k::GPBack,  &k::MEMOFont, &k::MEMOBack, &k::DATEFont, &k::DATEBack, &k::IDBtn,
      &k::HANBtn,  &k::GPBtn,    &k::DetFont,  &k::DetBack,
  };
  return keys;
}

MainColors DefaultMainColors() {
  MainColors colors{};
  for (size_t i = 0; i < colors.size(); ++i) {
    // A default that does not parse becomes 0.
    colors[i] = platform::ParseColorValue(MainColorKeys()[i]->default_utf8).value_or(0);
  }
  return colors;
}

MainColors ReadMainColors(const ledger::Settings& settings) {
  MainColors colors = DefaultMainColors();
  for (size_t i = 0; i < colors.size(); ++i) {
    // Text that does not parse leaves the default already in this slot.
    if (auto value = platform::ParseColorValue(settings.Read(*MainColorKeys()[i]))) {
      colors[i] = *value;
    }
  }
  return colors;
}

}  // namespace vorn::mainwin
