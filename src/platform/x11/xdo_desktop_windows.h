// The desktop's top-level windows on X11: captions and z-order through Xlib, keystrokes
// through libxdo. Without an X11 display the list is empty and nothing can be typed.
#pragma once

#include <memory>

#include "platform/desktop_windows.h"

namespace vorn::platform {

class XdoDesktopWindows final : public DesktopWindows {
 public:
  XdoDesktopWindows();
  ~XdoDesktopWindows() override;
  XdoDesktopWindows(const XdoDesktopWindows&) = delete;
  XdoDesktopWindows& operator=(const XdoDesktopWindows&) = delete;

  std::vector<std::string> TopLevelCaptions() override;
  bool Activate(std::string_view caption) override;
  TypeResult Type(std::string_view keystrokes) override;

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace vorn::platform
