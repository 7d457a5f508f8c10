// The prompter of the command-line program: every box goes to standard error as text, and a
// question gets the answer given on the command line, else the cautious one.
#pragma once

#include <optional>

#include "platform/prompter.h"

namespace vorn::cli {

class CliPrompter final : public platform::Prompter {
 public:
  explicit CliPrompter(std::optional<platform::Answer> answer = std::nullopt) : answer_(answer) {}

  platform::Answer Message(std::string_view text, platform::Icon icon,
                           platform::Buttons buttons) override;
  std::optional<std::string> InputBox(std::string_view, std::string_view) override { return {}; }
  std::optional<std::string> OpenFile(const platform::FileDialogRequest&) override { return {}; }
  std::optional<platform::ColorValue> ChooseColor(platform::ColorValue) override { return {}; }
  std::optional<platform::FontChoice> ChooseFont(const platform::FontChoice&, bool) override {
    return {};
  }
  bool SetUpPrinter() override { return false; }

 private:
  std::optional<platform::Answer> answer_;
};

}  // namespace vorn::cli
