/*
 * Copies the caption byte by byte without its later ampersands; multi-byte UTF-8 characters never
 * contain that byte.
 */
#include "platform/menu_caption.h"

namespace vorn::platform {

std::string QtMenuCaption(std::string_view caption) {
  std::string out;
  bool first = true;
  for (char c : caption) {
    if (c == '&') {
      if (!first) continue;
      first = false;
    }
    out += c;
  }
  return out;
}

}  // namespace vorn::platform
