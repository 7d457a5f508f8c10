// Twips (1/1440 inch), the unit of every stored position and of the window layouts, and
// pixels through a logical DPI.
#pragma once

#include <cmath>

namespace vorn::platform {

inline constexpr double kTwipsPerInch = 1440.0;

inline int TwipsToPixels(double twips, double dpi) {
  return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

inline int PixelsToTwips(int pixels, double dpi) {
  return static_cast<int>(std::lround(pixels * kTwipsPerInch / dpi));
}

}  // namespace vorn::platform
