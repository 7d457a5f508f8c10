#include "platform/x11/xdo_desktop_windows.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

#include "platform/keystrokes.h"

// libxdo is a C library without C++ guards; its X11 headers define macros (None, Status,
// Bool), so they come after every C++ header of the program.
extern "C" {
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xdo.h>
}

namespace vorn::platform {
namespace {

// The pause after each key, so that the receiving program reads a remapped key before its
// mapping is taken back (characters that have no key of their own are typed that way).
constexpr useconds_t kKeyDelayUs = 12000;
// How long a window manager may take to hand the focus to an activated window.
constexpr auto kActivationWait = std::chrono::milliseconds(1000);
constexpr auto kActivationPoll = std::chrono::milliseconds(10);

// A window may close while it is being looked at; Xlib's default handler would end the
// program on the error that follows, so errors are ignored while a scope runs. The last
// error is kept so that a call can tell whether it failed.
int g_last_x_error = 0;

int RememberXError(Display*, XErrorEvent* event) {
  g_last_x_error = event->error_code;
  return 0;
}

class IgnoredXErrors {
 public:
  explicit IgnoredXErrors(Display* display) : display_(display) {
    XSync(display_, False);
    g_last_x_error = 0;
    previous_ = XSetErrorHandler(RememberXError);
  }
  ~IgnoredXErrors() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  IgnoredXErrors(const IgnoredXErrors&) = delete;
  IgnoredXErrors& operator=(const IgnoredXErrors&) = delete;

  // True when an X request of this scope failed (pending requests are flushed first).
  bool Failed() {
    XSync(display_, False);
    return g_last_x_error != 0;
  }

 private:
  Display* display_;
  XErrorHandler previous_ = nullptr;
};

// The items of a property of `window`, or nothing when it is not set with that type.
template <typename Item>
std::vector<Item> ReadProperty(Display* display, Window window, Atom property, Atom type) {
  std::vector<Item> items;
  if (property == 0) return items;
  Atom actual_type = 0;
  int actual_format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 1L << 20, False, type, &actual_type,
                         &actual_format, &count, &after, &data) == Success &&
      data && actual_type == type) {
    if (actual_format == 32) {
      // Xlib hands 32-bit items over as longs.
      const auto* longs = reinterpret_cast<const unsigned long*>(data);
      for (unsigned long i = 0; i < count; ++i) items.push_back(static_cast<Item>(longs[i]));
    } else if (actual_format == 8) {
      for (unsigned long i = 0; i < count; ++i) items.push_back(static_cast<Item>(data[i]));
    }
  }
  if (data) XFree(data);
  return items;
}

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string out;
  for (const char c : latin1) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80) {
      out.push_back(c);
    } else {
      out.push_back(static_cast<char>(0xC0 | (u >> 6)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
  return out;
}

// WM_NAME in whatever encoding the window set it (STRING, COMPOUND_TEXT, UTF8_STRING).
std::string ReadWmName(Display* display, Window window) {
  XTextProperty property{};
  if (!XGetWMName(display, window, &property) || !property.value) return {};
  std::string caption;
  char** list = nullptr;
  int count = 0;
  if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success && list &&
      count > 0) {
    caption = list[0];
  } else if (property.encoding == XA_STRING) {
    caption = Latin1ToUtf8(std::string_view(reinterpret_cast<const char*>(property.value),
                                            property.nitems));
  }
  if (list) XFreeStringList(list);
  XFree(property.value);
  return caption;
}

}  // namespace

struct XdoDesktopWindows::Connection {
  xdo_t* xdo = nullptr;
  Window active = 0;  // the window last activated, the one keystrokes go to

  ~Connection() {
    if (xdo) xdo_free(xdo);
  }
  Display* display() const { return xdo->xdpy; }
  Window root() const { return DefaultRootWindow(xdo->xdpy); }
  Atom AtomNamed(const char* name) const { return XInternAtom(display(), name, True); }

  // Top-level windows front to back: the window manager's stacking list (bottom to top)
  // when one runs, else the root's mapped children (also bottom to top).
  std::vector<Window> FrontToBack() const {
    std::vector<Window> windows = ReadProperty<Window>(
        display(), root(), AtomNamed("_NET_CLIENT_LIST_STACKING"), XA_WINDOW);
    if (windows.empty()) {
      Window root_return = 0;
      Window parent = 0;
      Window* children = nullptr;
      unsigned int count = 0;
      if (XQueryTree(display(), root(), &root_return, &parent, &children, &count) && children) {
        for (unsigned int i = 0; i < count; ++i) {
          XWindowAttributes attributes{};
          if (XGetWindowAttributes(display(), children[i], &attributes) &&
              attributes.map_state == IsViewable) {
            windows.push_back(children[i]);
          }
        }
      }
      if (children) XFree(children);
    }
    std::reverse(windows.begin(), windows.end());
    return windows;
  }

  // _NET_WM_NAME (UTF-8) when the window sets it, else WM_NAME.
  std::string Caption(Window window) const {
    const Atom utf8 = AtomNamed("UTF8_STRING");
    const std::vector<unsigned char> name =
        utf8 ? ReadProperty<unsigned char>(display(), window, AtomNamed("_NET_WM_NAME"), utf8)
             : std::vector<unsigned char>{};
    if (!name.empty()) return std::string(name.begin(), name.end());
    return ReadWmName(display(), window);
  }

  bool WindowManagerActivates() const {
    const Atom wanted = AtomNamed("_NET_ACTIVE_WINDOW");
    if (!wanted) return false;
    const std::vector<Atom> supported =
        ReadProperty<Atom>(display(), root(), AtomNamed("_NET_SUPPORTED"), XA_ATOM);
    return std::find(supported.begin(), supported.end(), wanted) != supported.end();
  }

  bool Exists(Window window) const {
    XWindowAttributes attributes{};
    return window != 0 && XGetWindowAttributes(display(), window, &attributes) != 0;
  }

  // Through the window manager when it offers activation; without one, raised and focused
  // directly.
  bool Activate(Window window) {
    if (WindowManagerActivates()) {
      if (xdo_activate_window(xdo, window) != XDO_SUCCESS) return false;
      const auto until = std::chrono::steady_clock::now() + kActivationWait;
      Window now_active = 0;
      while (std::chrono::steady_clock::now() < until) {
        if (xdo_get_active_window(xdo, &now_active) == XDO_SUCCESS && now_active == window) break;
        std::this_thread::sleep_for(kActivationPoll);
      }
    } else {
      XRaiseWindow(display(), window);
      XSetInputFocus(display(), window, RevertToParent, CurrentTime);
    }
    active = window;
    return true;
  }

  bool TypeStep(const KeyStep& step) {
    if (step.kind == KeyStep::Kind::Return) {
      return xdo_send_keysequence_window(xdo, CURRENTWINDOW, "Return", kKeyDelayUs) == XDO_SUCCESS;
    }
    return xdo_enter_text_window(xdo, CURRENTWINDOW, step.text.c_str(), kKeyDelayUs) ==
           XDO_SUCCESS;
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
  IgnoredXErrors ignored(connection_->display());
  for (const Window window : connection_->FrontToBack()) {
    std::string caption = connection_->Caption(window);
    if (!caption.empty()) captions.push_back(std::move(caption));
  }
  return captions;
}

bool XdoDesktopWindows::Activate(std::string_view caption) {
  if (!connection_) return false;
  IgnoredXErrors ignored(connection_->display());
  for (const Window window : connection_->FrontToBack()) {
    if (connection_->Caption(window) == caption) {
      return connection_->Activate(window) && !ignored.Failed();
    }
  }
  return false;
}

TypeResult XdoDesktopWindows::Type(std::string_view keystrokes) {
  if (!connection_) return {TypeResult::Kind::WindowGone, 0};
  IgnoredXErrors ignored(connection_->display());
  if (!connection_->Exists(connection_->active)) return {TypeResult::Kind::WindowGone, 0};
  for (const KeyStep& step : ParseKeystrokes(keystrokes)) {
    if (!connection_->TypeStep(step)) {
      if (!connection_->Exists(connection_->active)) return {TypeResult::Kind::WindowGone, 0};
      return {TypeResult::Kind::Failed, g_last_x_error};
    }
  }
  // Every key has reached the display server, and so the window's queue, before the next
  // string is typed.
  if (ignored.Failed() && !connection_->Exists(connection_->active)) {
    return {TypeResult::Kind::WindowGone, 0};
  }
  return {};
}

}  // namespace vorn::platform
