// Message boxes and the common dialogs. Every box has the title "Vornbook". Texts are UTF-8;
// "\n" separates the lines of a message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::platform {

enum class Icon { None, Information, Warning, Question, Stop };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

inline constexpr std::string_view kBoxTitle = "Vornbook";

// A colour as the settings file stores it: an RGB value (red in bits 0-7) or 0x80000000 plus
// a system colour index.
using ColorValue = std::int64_t;

struct FontChoice {
  std::string family;  // UTF-8
  double point_size = 9;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  ColorValue color = 0;  // used only by dialogs with effects
};

struct FileDialogRequest {
  std::string filter;  // "caption|pattern|caption|pattern...": each caption with its pattern
  std::string initial_dir;
};

class Prompter {
 public:
  virtual ~Prompter() = default;

  virtual Answer Message(std::string_view text, Icon icon, Buttons buttons) = 0;
  // Nothing when cancelled.
  virtual std::optional<std::string> InputBox(std::string_view prompt,
                                              std::string_view initial) = 0;
  virtual std::optional<std::string> OpenFile(const FileDialogRequest& request) = 0;
  // Several files, or a folder, in one file dialog; where no such dialog stands in, the one
  // file of OpenFile.
  virtual std::optional<std::vector<std::string>> OpenFiles(const FileDialogRequest& request) {
    auto one = OpenFile(request);
    if (!one) return std::nullopt;
    return std::vector<std::string>{std::move(*one)};
  }
  virtual std::optional<ColorValue> ChooseColor(ColorValue initial) = 0;
  virtual std::optional<FontChoice> ChooseFont(const FontChoice& initial, bool with_effects) = 0;
  // True when the user confirmed the printer set-up.
  virtual bool SetUpPrinter() = 0;

  // Shorthands for the kinds of box the program shows.
  void Inform(std::string_view text) { Message(text, Icon::Information, Buttons::Ok); }
  void Warn(std::string_view text) { Message(text, Icon::Warning, Buttons::Ok); }
  void Stop(std::string_view text) { Message(text, Icon::Stop, Buttons::Ok); }
  bool AskYesNo(std::string_view text) {
    return Message(text, Icon::Question, Buttons::YesNo) == Answer::Yes;
  }
};

}  // namespace vorn::platform
