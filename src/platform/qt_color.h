// Stored colour values as Qt colours: RGB values directly, system colours through the
// palette.
#pragma once

#include <QColor>
#include <QPalette>

#include "platform/prompter.h"

namespace vorn::platform {

QColor ToQColor(ColorValue value, const QPalette& palette);
// The RGB value of a colour (what a colour dialog returns).
ColorValue FromQColor(const QColor& color);

}  // namespace vorn::platform
