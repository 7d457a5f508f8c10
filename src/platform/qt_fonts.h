// The fonts the windows name ("ＭＳ ゴシック", "ＭＳ 明朝", "Times New Roman") mapped to
// installed families when they are missing, so Japanese text always has a font.
#pragma once

#include <QFont>

#include "platform/prompter.h"

namespace vorn::platform {

void InstallFontSubstitutions();

// A size the font dialog can apply; any other is replaced by 16 points.
double ApplicableFontSize(double points);

// The font of a font choice (its colour is not part of a QFont), at an applicable size.
QFont ToQFont(const FontChoice& font);

}  // namespace vorn::platform
