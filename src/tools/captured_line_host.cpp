/*
 * Cuts the ID and handle out of a captured line and passes them to the main window's callbacks,
 * skipping any callback that is not set.
 */
#include "tools/captured_line_host.h"

#include "capture/capture_line.h"

namespace vorn::tools {

void HandOverLine(const CapturedLineHost& host, std::string_view line) {
  if (host.hand_over) {
    host.hand_over(std::string(capture::CapturedId(line)), std::string(capture::CapturedHandle(line)));
  }
}

void CopyHandleOfLine(const CapturedLineHost& host, std::string_view line) {
  // A missing state check counts as a refusal.
  if (!host.handle_copy_allowed || !host.handle_copy_allowed()) return;
  const std::string handle(capture::CapturedHandle(line));
  if (!handle.empty() && host.set_main_handle) host.set_main_handle(handle);
}

}  // namespace vorn::tools
