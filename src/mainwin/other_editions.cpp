#include "mainwin/other_editions.h"

namespace vorn::mainwin {

bool OtherEditionRunning(platform::DesktopWindows& windows, platform::Prompter& prompter) {
  for (std::string_view caption : kOtherEditionCaptions) {
    if (windows.Activate(caption)) {
      prompter.Stop(kOtherEditionMessage);
      return true;
    }
  }
  return false;
}

}  // namespace vorn::mainwin
