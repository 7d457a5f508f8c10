#include "mainwin/other_editions.h"

#include <algorithm>

namespace vorn::mainwin {

bool OtherEditionRunning(platform::DesktopWindows& windows, platform::Prompter& prompter) {
  const std::vector<std::string> captions = windows.TopLevelCaptions();
  for (std::string_view caption : kOtherEditionCaptions) {
    if (std::find(captions.begin(), captions.end(), caption) == captions.end()) continue;
    // The other edition comes to the front where the desktop allows it; it runs either way.
    windows.Activate(caption);
    prompter.Stop(kOtherEditionMessage);
    return true;
  }
  return false;
}

}  // namespace vorn::mainwin
