// The help engine as the windows see it: the contents, a keyword search, help on help, a
// page for a context number, and closing at program end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn::platform {

class Help {
 public:
  virtual ~Help() = default;
  virtual void ShowContents() = 0;
  // The keyword index with `key` (UTF-8) in its search field.
  virtual void ShowKeywordSearch(std::string_view key) = 0;
  virtual void ShowHelpOnHelp() = 0;
  virtual void ShowContext(int context) = 0;
  virtual void Close() = 0;
};

// Records the calls, for tests.
class RecordingHelp final : public Help {
 public:
  void ShowContents() override { calls.push_back("contents"); }
  void ShowKeywordSearch(std::string_view key) override {
    calls.push_back("keyword:" + std::string(key));
  }
  void ShowHelpOnHelp() override { calls.push_back("helponhelp"); }
  void ShowContext(int context) override { calls.push_back("context:" + std::to_string(context)); }
  void Close() override { calls.push_back("close"); }

  std::vector<std::string> calls;
};

}  // namespace vorn::platform
