// The prompter of the desktop program: Qt's message box, input dialog and common dialogs,
// each with the title "Vornbook".
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/prompter.h"

class QPrinter;

namespace vorn::platform {

class QtPrompter final : public Prompter {
 public:
  explicit QtPrompter(QWidget* parent = nullptr);
  ~QtPrompter() override;

  // The window the boxes belong to (the main window once it exists).
  void SetParent(QWidget* parent) { parent_ = parent; }

  Answer Message(std::string_view text, Icon icon, Buttons buttons) override;
  std::optional<std::string> InputBox(std::string_view prompt, std::string_view initial) override;
  std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
  std::optional<ColorValue> ChooseColor(ColorValue initial) override;
  std::optional<FontChoice> ChooseFont(const FontChoice& initial, bool with_effects) override;
  bool SetUpPrinter() override;

  // The program's printer (ProgramPrinter), which SetUpPrinter sets up.
  QPrinter& printer();

 private:
  QPointer<QWidget> parent_;
};

}  // namespace vorn::platform
