#include "platform/qt_desktop_windows.h"

#include <utility>

// libxdo is a C library without C++ guards; its X11 headers define macros, so it comes
// after every C++ header and no Qt header is used here.
extern "C" {
#include <xdo.h>
}

namespace vorn::platform {
namespace {

struct NamedWindow {
  Window window;
  std::string caption;
};

// A window may close while it is being looked at; Xlib's default handler would end the
// program on the error that follows, so errors are ignored while the windows are walked.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

class IgnoredXErrors {
 public:
  IgnoredXErrors() : previous_(XSetErrorHandler(IgnoreXError)) {}
  ~IgnoredXErrors() { XSetErrorHandler(previous_); }
  IgnoredXErrors(const IgnoredXErrors&) = delete;
  IgnoredXErrors& operator=(const IgnoredXErrors&) = delete;

 private:
  XErrorHandler previous_ = nullptr;
};

}  // namespace

struct XdoDesktopWindows::Connection {
  xdo_t* xdo = nullptr;
  ~Connection() {
    if (xdo) xdo_free(xdo);
  }

  std::vector<NamedWindow> Windows() const {
    IgnoredXErrors ignored;
    std::vector<NamedWindow> found;
    xdo_search_t search{};
    search.winname = ".";  // any window with a caption
    search.searchmask = SEARCH_NAME;
    search.require = xdo_search::SEARCH_ANY;
    search.max_depth = -1;
    Window* list = nullptr;
    unsigned int count = 0;
    if (xdo_search_windows(xdo, &search, &list, &count) != XDO_SUCCESS || !list) return found;
    for (unsigned int i = 0; i < count; ++i) {
      unsigned char* name = nullptr;
      int length = 0;
      int type = 0;
      if (xdo_get_window_name(xdo, list[i], &name, &length, &type) == XDO_SUCCESS && name) {
        std::string caption(reinterpret_cast<const char*>(name), static_cast<size_t>(length));
        if (!caption.empty()) found.push_back({list[i], std::move(caption)});
      }
      XFree(name);
    }
    XFree(list);
    return found;
  }
};

XdoDesktopWindows::XdoDesktopWindows() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return;
  connection_ = std::make_unique<Connection>();
  connection_->xdo = xdo_new(nullptr);
  if (!connection_->xdo) connection_.reset();
}

XdoDesktopWindows::~XdoDesktopWindows() = default;

std::vector<std::string> XdoDesktopWindows::TopLevelCaptions() {
  std::vector<std::string> captions;
  if (!connection_) return captions;
  for (auto& w : connection_->Windows()) captions.push_back(std::move(w.caption));
  return captions;
}

bool XdoDesktopWindows::Activate(std::string_view caption) {
  if (!connection_) return false;
  for (const auto& w : connection_->Windows()) {
    if (w.caption == caption) {
      IgnoredXErrors ignored;
      return xdo_activate_window(connection_->xdo, w.window) == XDO_SUCCESS;
    }
  }
  return false;
}

TypeResult XdoDesktopWindows::Type(std::string_view keystrokes) {
  if (!connection_) return {TypeResult::Kind::WindowGone, 0};
  IgnoredXErrors ignored;
  std::string literal;
  for (size_t at = 0; at < keystrokes.size(); ++at) {
    const std::string_view rest = keystrokes.substr(at);
    if (rest.starts_with("{ENTER}")) {
      if (!literal.empty() && xdo_enter_text_window(connection_->xdo, CURRENTWINDOW, literal.c_str(), 0) != XDO_SUCCESS) {
        return {TypeResult::Kind::WindowGone, 0};
      }
      literal.clear();
      if (xdo_send_keysequence_window(connection_->xdo, CURRENTWINDOW, "Return", 0) != XDO_SUCCESS) {
        return {TypeResult::Kind::WindowGone, 0};
      }
      at += 6;
    } else if (rest.size() >= 3 && rest[0] == '{' && rest[2] == '}') {
      literal += rest[1];
      at += 2;
    } else {
      literal += rest[0];
    }
  }
  if (!literal.empty() &&
      xdo_enter_text_window(connection_->xdo, CURRENTWINDOW, literal.c_str(), 0) != XDO_SUCCESS) {
    return {TypeResult::Kind::WindowGone, 0};
  }
  // Every event has reached the server before the next string is typed.
  XSync(connection_->xdo->xdpy, False);
  return {};
}

}  // namespace vorn::platform
