// The program refuses to run beside another edition of itself, recognised by the caption
// of that edition's main window.
#pragma once

#include <array>
#include <string_view>

#include "platform/desktop_windows.h"
#include "platform/prompter.h"

namespace vorn::mainwin {

// The caption of this edition's main window.
inline constexpr std::string_view kMainWindowCaption = "Vornbook for Quolan";

// The main-window captions of the other editions.
inline constexpr std::array<std::string_view, 4> kOtherEditionCaptions{
    "Vornbook for PC-VAN",
    "Vornbook for NIFTY-Serve",
    "Vornbook Standard",
    "Vornbook Lite",
};

inline constexpr std::string_view kOtherEditionMessage =
    "他バージョンの『Vornbook』と同時に使用する事は出来ません。";

// Looks for each caption in turn; the first window found is brought to the front, the error
// box is shown and the result is true (the program then ends).
bool OtherEditionRunning(platform::DesktopWindows& windows, platform::Prompter& prompter);

}  // namespace vorn::mainwin
