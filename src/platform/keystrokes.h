// A keystroke string as the terminal link writes it, read into what is to be typed: runs of
// characters and the Return key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn::platform {

struct KeyStep {
  enum class Kind { Text, Return };
  Kind kind = Kind::Text;
  std::string text;  // UTF-8, for Text
};

// "{X}" stands for the one character X itself ("{+}", "{{}", "{}}"), "{ENTER}" (any ASCII
// case) for the Return key; every other character stands for itself, so an unpaired brace
// is typed as it is. Neighbouring characters are joined into one Text step.
std::vector<KeyStep> ParseKeystrokes(std::string_view keystrokes);

}  // namespace vorn::platform
