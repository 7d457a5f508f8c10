/*
 * Maps an element and a colour button to one slot of the main window's colour set and changes,
 * resets or stores that set. The window holds the only copy of the colours: each change reads the
 * set from it and gives a whole set back through ApplyColors, and Ok saves whatever the window
 * then has.
 */
#include "lists/color_settings.h"

#include <array>

#include "platform/color_value.h"

namespace vorn::lists {
namespace {

using mainwin::ColorSlot;

struct ElementColors {
  ColorSlot back;
  std::optional<ColorSlot> text;
  std::optional<ColorSlot> caption;
};

// Indexed by element, so the rows must keep the order of the option buttons. Element 3 has no
// caption colour, for example, so ColorTargetOf(3, Caption) is empty and that button is disabled.
constexpr std::array<ElementColors, kColorElementCount> kElements{{
    {ColorSlot::IdBack, ColorSlot::IdText, ColorSlot::IdButton},
    {ColorSlot::HandleBack, ColorSlot::HandleText, ColorSlot::HandleButton},
    {ColorSlot::GroupBack, ColorSlot::GroupText, ColorSlot::GroupButton},
    {ColorSlot::MemoBack, ColorSlot::MemoText, std::nullopt},
    {ColorSlot::DateBack, ColorSlot::DateText, std::nullopt},
    {ColorSlot::DetailBack, ColorSlot::DetailText, std::nullopt},
    {ColorSlot::Back, std::nullopt, std::nullopt},
}};

}  // namespace

std::optional<ColorSlot> ColorTargetOf(int element, ColorButton button) {
  if (element < 0 || element >= kColorElementCount) return std::nullopt;
  const ElementColors& e = kElements[static_cast<size_t>(element)];
  switch (button) {
    case ColorButton::Back: return e.back;
    case ColorButton::Text: return e.text;
    case ColorButton::Caption: return e.caption;
  }
  return std::nullopt;
}

void ColorSettings::PressColorButton(ColorButton button) {
  const auto target = ColorTargetOf(element_, button);
  // Without a slot there is nothing to preset or change, so no dialog opens.
  if (!target) return;
  const platform::ColorValue remembered = mainwin::ColorOf(window_.Colors(), *target);
  SetColor(*target, prompter_.ChooseColor(remembered).value_or(remembered));
}

void ColorSettings::ApplyDefaults() { window_.ApplyColors(mainwin::DefaultMainColors()); }

bool ColorSettings::Ok() {
  const mainwin::MainColors& colors = window_.Colors();
  ledger::SettingsBatch batch;
  // Key i belongs to colour i, and SetColor uses the slot's value as the same index; a reordering
  // of the slots must be matched in the keys.
  for (size_t i = 0; i < colors.size(); ++i) {
    batch.Set(*mainwin::MainColorKeys()[i], platform::ColorValueText(colors[i]));
  }
  return settings_.Write(batch);
}

void ColorSettings::SetColor(ColorSlot slot, platform::ColorValue value) {
  mainwin::MainColors colors = window_.Colors();
  colors[static_cast<size_t>(slot)] = value;
  window_.ApplyColors(colors);
}

}  // namespace vorn::lists
