/*
 * Maps a font choice to settings keys and back, converting parts to their stored form: the family
 * between UTF-8 and CP932, styles as numbers, the colour as text. Both directions treat the colour
 * key as optional.
 */
#include "ledger/font_setting.h"

#include <cstdio>

#include "platform/color_value.h"
#include "text/cp932.h"

namespace vorn::ledger {
namespace {

// Stored as -1 for on, while ReadFont takes any non-zero value as on.
int StyleFlag(bool on) { return on ? -1 : 0; }

std::string SizeText(double points) {
  char buffer[32];
  // %g drops trailing zeros: 12.0 becomes "12" and 10.5 stays "10.5".
  std::snprintf(buffer, sizeof buffer, "%g", points);
  return buffer;
}

}  // namespace

platform::FontChoice ReadFont(const Settings& settings, const FontKeys& keys) {
  platform::FontChoice font;
  font.family = text::Cp932ToUtf8(settings.Read(keys.name));
  font.point_size = settings.Read(keys.size);
  font.bold = settings.Read(keys.bold) != 0;
  font.italic = settings.Read(keys.italic) != 0;
  font.underline = settings.Read(keys.underline) != 0;
  font.strikeout = settings.Read(keys.strikeout) != 0;
  // Set before the key is tried, so it stands both without a colour key and when the text does not
  // parse.
  font.color = platform::kSystemColorBase + platform::kSystemWindowText;
  if (keys.color) {
    font.color = platform::ParseColorValue(settings.Read(*keys.color)).value_or(font.color);
  }
  return font;
}

bool WriteFont(Settings& settings, const FontKeys& keys, const platform::FontChoice& font) {
  SettingsBatch batch;
  batch.Set(keys.name, text::Utf8ToCp932Lossy(font.family))
      .Set(keys.size.section, keys.size.key, SizeText(font.point_size))
      .Set(keys.bold, StyleFlag(font.bold))
      .Set(keys.italic, StyleFlag(font.italic))
      .Set(keys.underline, StyleFlag(font.underline))
      .Set(keys.strikeout, StyleFlag(font.strikeout));
  if (keys.color) batch.Set(*keys.color, platform::ColorValueText(font.color));
  return settings.Write(batch);
}

}  // namespace vorn::ledger
