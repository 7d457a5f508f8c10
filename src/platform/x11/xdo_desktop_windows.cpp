#include "platform/x11/xdo_desktop_windows.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <map>
#include <thread>
#include <utility>

#include "platform/keystrokes.h"

// libxdo is a C library without C++ guards; its X11 headers define macros (None, Status,
// Bool), so they come after every C++ header of the program.
extern "C" {
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <xdo.h>
}

namespace vorn::platform {
namespace {

// The pause after each key, so that a busy receiver is not flooded.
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

// The code point of the UTF-8 character at the start of `s`, and its length.
std::pair<char32_t, size_t> DecodeUtf8(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length > s.size()) return {0xFFFD, s.size()};
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return {code, length};
}

KeySym KeySymOf(char32_t code) { return code < 0x100 ? code : 0x01000000 | code; }

}  // namespace

struct XdoDesktopWindows::Connection {
  xdo_t* xdo = nullptr;
  Window active = 0;  // the window last activated, the one keystrokes go to

  // Characters outside ASCII are typed through spare keycodes bound to them. A binding
  // stays until its keycode is needed for another character, or the program ends: the
  // receiving program reads the key mapping when it handles the key, which may be well
  // after the key was sent, and a mapping taken back at once would lose the character.
  std::deque<KeyCode> spare;  // least recently used first
  std::map<KeySym, KeyCode> bound;
  bool spare_listed = false;

  ~Connection() {
    if (!xdo) return;
    for (const auto& [sym, code] : bound) {
      KeySym none = NoSymbol;
      XChangeKeyboardMapping(display(), code, 1, &none, 1);
    }
    XSync(display(), False);
    xdo_free(xdo);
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

  void ListSpareKeycodes() {
    spare_listed = true;
    int min = 0;
    int max = 0;
    XDisplayKeycodes(display(), &min, &max);
    int per = 0;
    KeySym* map = XGetKeyboardMapping(display(), static_cast<KeyCode>(min), max - min + 1, &per);
    if (!map) return;
    for (int code = min; code <= max; ++code) {
      const KeySym* syms = map + static_cast<ptrdiff_t>(code - min) * per;
      if (std::all_of(syms, syms + per, [](KeySym k) { return k == NoSymbol; })) {
        spare.push_back(static_cast<KeyCode>(code));
      }
    }
    XFree(map);
  }

  // The spare keycode bound to `sym`, binding the least recently used one when needed.
  KeyCode CodeFor(KeySym sym) {
    if (!spare_listed) ListSpareKeycodes();
    if (spare.empty()) return 0;
    const auto found = bound.find(sym);
    KeyCode code = found != bound.end() ? found->second : spare.front();
    spare.erase(std::find(spare.begin(), spare.end(), code));
    spare.push_back(code);
    if (found == bound.end()) {
      std::erase_if(bound, [code](const auto& entry) { return entry.second == code; });
      KeySym both_levels[2] = {sym, sym};
      XChangeKeyboardMapping(display(), code, 2, both_levels, 1);
      bound[sym] = code;
    }
    return code;
  }

  bool TypeOutsideAscii(char32_t character) {
    const KeyCode code = CodeFor(KeySymOf(character));
    if (code == 0) return false;
    XTestFakeKeyEvent(display(), code, True, CurrentTime);
    XTestFakeKeyEvent(display(), code, False, CurrentTime);
    XSync(display(), False);
    usleep(kKeyDelayUs);
    return true;
  }

  bool TypeAscii(const std::string& text) {
    return text.empty() ||
           xdo_enter_text_window(xdo, CURRENTWINDOW, text.c_str(), kKeyDelayUs) == XDO_SUCCESS;
  }

  bool TypeStep(const KeyStep& step) {
    if (step.kind == KeyStep::Kind::Return) {
      return xdo_send_keysequence_window(xdo, CURRENTWINDOW, "Return", kKeyDelayUs) == XDO_SUCCESS;
    }
    std::string ascii;
    for (size_t at = 0; at < step.text.size();) {
      const auto [character, length] = DecodeUtf8(std::string_view(step.text).substr(at));
      if (character < 0x80) {
        ascii.push_back(static_cast<char>(character));
      } else if (!TypeAscii(ascii) || !TypeOutsideAscii(character)) {
        return false;
      } else {
        ascii.clear();
      }
      at += length;
    }
    return TypeAscii(ascii);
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
