// The fonts the windows name ("ＭＳ ゴシック", "ＭＳ 明朝", "Times New Roman") mapped to
// installed families when they are missing, so Japanese text always has a font.
#pragma once

namespace vorn::platform {

void InstallFontSubstitutions();

}  // namespace vorn::platform
