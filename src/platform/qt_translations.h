// The standard dialogs and buttons of Qt speak Japanese, as the rest of the program does,
// whatever the user's locale.
#pragma once

namespace vorn::platform {

// Installs Qt's own Japanese translations once; false when they are not installed.
bool InstallJapaneseTranslations();

}  // namespace vorn::platform
