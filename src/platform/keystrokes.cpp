/*
 * Reads a keystroke string from left to right into text runs and Return steps. At each position it
 * tries {ENTER} first, then a braced single character, and otherwise takes one character as it
 * stands. "a{+}{enter}b" gives the text "a+", a Return and the text "b".
 */
#include "platform/keystrokes.h"

#include <algorithm>

namespace vorn::platform {
namespace {

// The length of the UTF-8 character that starts with `lead`; 1 for a stray byte.
size_t CharLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

bool StartsWithEnter(std::string_view s) {
  constexpr std::string_view kEnter = "{ENTER}";
  if (s.size() < kEnter.size()) return false;
  for (size_t i = 0; i < kEnter.size(); ++i) {
    char c = s[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != kEnter[i]) return false;
  }
  return true;
}

}  // namespace

std::vector<KeyStep> ParseKeystrokes(std::string_view keys) {
  std::vector<KeyStep> steps;
  const auto add_text = [&steps](std::string_view text) {
    // A new run starts at the beginning and after a Return.
    if (steps.empty() || steps.back().kind != KeyStep::Kind::Text) steps.push_back({});
    steps.back().text.append(text);
  };
  size_t at = 0;
  while (at < keys.size()) {
    const std::string_view rest = keys.substr(at);
    if (StartsWithEnter(rest)) {
      steps.push_back({KeyStep::Kind::Return, {}});
      at += 7;
      continue;
    }
    if (rest[0] == '{' && rest.size() >= 3) {
      const size_t length = CharLength(static_cast<unsigned char>(rest[1]));
      // For "{{}" the closing brace is at index 2, so "{" is typed and three bytes are passed.
      // "{TAB}" has no brace there and is typed literally.
      if (1 + length < rest.size() && rest[1 + length] == '}') {
        add_text(rest.substr(1, length));
        at += length + 2;
        continue;
      }
    }
    // A character cut off at the end of the string must not carry the position past it.
    const size_t length = std::min(CharLength(static_cast<unsigned char>(rest[0])), rest.size());
    add_text(rest.substr(0, length));
    at += length;
  }
  return steps;
}

}  // namespace vorn::platform
