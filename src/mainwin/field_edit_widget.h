// A text field of the edit strip: at most a number of cp932 bytes as the user types or
// pastes (text set by the program is taken whole), characters without a cp932 form refused
// with a warning, and Enter swallowed.
#pragma once

#include <QLineEdit>
#include <functional>

namespace vorn::mainwin {

class FieldEdit final : public QLineEdit {
 public:
  // `on_refused` runs (after the edit) when typed or pasted text was refused.
  FieldEdit(int byte_limit, std::function<void()> on_refused, QWidget* parent = nullptr);

  // Sets the text as the program does: whole, without the byte limit.
  void SetTextFromProgram(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend class ByteLimitValidator;
  QString accepted_;        // the text before the edit being validated
  bool from_program_ = false;
};

}  // namespace vorn::mainwin
