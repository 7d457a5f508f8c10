// What a list of captured-entry lines (the capture list, the online list) passes to the main
// window.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vorn::tools {

struct CapturedLineHost {
  // The hand-over of a line's trimmed ID and handle (cp932) to the main window's look-up.
  std::function<void(const std::string& id, const std::string& handle)> hand_over;
  // The right button's copy of a handle into the main window's handle field.
  std::function<void(const std::string&)> set_main_handle;
  // The main window's state under which the right button copies a handle.
  std::function<bool()> handle_copy_allowed;
};

// Hands the trimmed ID and handle of `line` over to the main window's look-up.
void HandOverLine(const CapturedLineHost& host, std::string_view line);

// Copies the handle of `line` into the main window's handle field, when the main window's
// state allows it and the line has a handle.
void CopyHandleOfLine(const CapturedLineHost& host, std::string_view line);

}  // namespace vorn::tools
