// Menu captions as stored carry two access keys, "&" + Latin letter and "&" + katakana for
// kana input ("ﾌｧｲﾙ(&F&ﾊ)"). Qt has one access key per caption, so only the first "&" (the
// Latin letter, Alt + letter) stays; the katakana loses its "&". The visible text is the
// caption without its ampersands either way ("ﾌｧｲﾙ(&F&ﾊ)" -> "ﾌｧｲﾙ(&Fﾊ)", shown "ﾌｧｲﾙ(Fﾊ)").
// Qt's menus also measure a second "&" wrongly and would cut long captions.
#pragma once

#include <string>
#include <string_view>

namespace vorn::platform {

std::string QtMenuCaption(std::string_view caption);

}  // namespace vorn::platform
