// The prompter of the desktop program: Qt's message box, input dialog and common dialogs,
// each with the title "Vornbook". Every box belongs to the window that raised it (the open
// modal dialog, else the active window, else the window of the program that had the focus
// last, else the parent), stands over it, leaving uncovered the area that window registered
// (the main window's entry strip, which the questions are about) or names itself
// (`BoxAvoidingWindow`: the row a question is about), and gives that window back the focus
// when it closes.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

#include "platform/prompter.h"

class QPrinter;

namespace vorn::platform {

class QtPrompter final : public Prompter {
 public:
  explicit QtPrompter(QWidget* parent = nullptr);
  ~QtPrompter() override;

  // The window the boxes belong to (the main window once it exists).
  void SetParent(QWidget* parent) { parent_ = parent; }
  // Boxes raised over `window` never cover `area()` (global coordinates, asked each time).
  void KeepUncovered(QWidget* window, std::function<QRect()> area);

  Answer Message(std::string_view text, Icon icon, Buttons buttons) override;
  std::optional<std::string> InputBox(std::string_view prompt, std::string_view initial) override;
  std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
  // Qt's own file dialog, several files selectable, with a button that takes the folder shown.
  std::optional<std::vector<std::string>> OpenFiles(const FileDialogRequest& request) override;
  std::optional<ColorValue> ChooseColor(ColorValue initial) override;
  std::optional<FontChoice> ChooseFont(const FontChoice& initial, bool with_effects) override;
  bool SetUpPrinter() override;

  // The program's printer (ProgramPrinter), which SetUpPrinter sets up.
  QPrinter& printer();

 private:
  QWidget* Owner() const;
  void Place(QWidget& box, QWidget* owner) const;
  void NoteFocus(QWidget* now);

  QPointer<QWidget> parent_;
  QPointer<QWidget> last_focused_window_;
  QMetaObject::Connection focus_watch_;
  QPointer<QWidget> uncovered_window_;
  std::function<QRect()> uncovered_area_;
};

}  // namespace vorn::platform
