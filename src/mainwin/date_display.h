// How a record's date stamp is shown in the main window.
#pragma once

#include <string>
#include <string_view>

namespace vorn::mainwin {

// The date as the main window shows it: a blank year, month or day, and a blank time "  :  :  ",
// become asterisks ("****", "**", "**", "**:**:**"); the separators stay.
std::string DateDisplay(std::string_view date);

}  // namespace vorn::mainwin
