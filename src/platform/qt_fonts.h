// The fonts the stored settings and the windows name ("ＭＳ ゴシック", "MS Mincho", "System")
// mapped to installed families in one place, so Japanese text always has a font, and the
// font of the lists read as fixed columns.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include "platform/prompter.h"

namespace vorn::platform {

// Makes every window that names a Windows font get its installed stand-in.
void InstallFontSubstitutions();

// Every name the system's font configuration knows for the family (its English and its
// Japanese name, "IPAGothic" and "IPAゴシック"), the given one first; only the given one when
// no installed font has that name.
QStringList FamilyNames(const QString& family);

// The installed family a stored font name stands for, as the font database lists it in the
// present language (matched by every name of the family): the stand-in of a Windows font,
// else the family itself when installed, else the family the system would draw it with.
QString InstalledFamily(const QString& family);

// The font of every list of fixed-column lines: monospaced, with full-width characters
// exactly twice as wide as half-width ones, so byte columns of cp932 text line up.
QFont FixedColumnFont(double point_size);

// A size the font dialog can apply; any other is replaced by 16 points.
double ApplicableFontSize(double points);

// The font of a font choice (its colour is not part of a QFont), at an applicable size.
QFont ToQFont(const FontChoice& font);

}  // namespace vorn::platform
