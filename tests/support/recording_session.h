// A terminal session double for the terminal commands: attached or not, and what was typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mainwin/terminal_link.h"

namespace vorn::testing {

class RecordingSession final : public mainwin::SessionTerminal {
 public:
  bool Attached() const override { return attached; }
  bool Type(std::string_view utf8) override {
    if (gone) attached = false;
    if (!attached) return false;
    typed.emplace_back(utf8);
    return true;
  }

  bool attached = false;
  bool gone = false;  // went away since it attached: the next Type fails
  std::vector<std::string> typed;
};

}  // namespace vorn::testing
