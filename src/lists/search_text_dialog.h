// What the two search dialogs share: a label over a text box in which Enter is OK, an OK /
// ｷｬﾝｾﾙ row, topmost and centred as every small dialog, and the typed text taken as cp932.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/prompter.h"
#include "platform/qt_button_row.h"
#include "tools/qt_window_placement.h"

class QLineEdit;
class QVBoxLayout;

namespace vorn::lists {

struct SearchTextNames {
  const char* caption;
  const char* label;       // control name of the label
  const char* label_text;
  const char* text_box;    // control name of the text box
  const char* buttons;     // name of the OK / ｷｬﾝｾﾙ control array
};

class SearchTextDialog : public tools::SmallDialog {
 protected:
  SearchTextDialog(int top_window_on, platform::Prompter& prompter, const SearchTextNames& names,
                   QWidget* parent);

  // "OK": the dialog's own rule.
  virtual void Confirm() = 0;
  // The typed text in cp932; nothing, after the warning and with the focus back in the box,
  // when a character has no cp932 form.
  std::optional<std::string> TypedCp932();
  // Between the text box and the button row.
  void AddBelowTextBox(QWidget* widget);
  // Lays the dialog out at its final, fixed size, Tab going down the layout (after
  // AddBelowTextBox).
  void FixSize();

  platform::Prompter& prompter_;
  QLineEdit* text_;

 private:
  QVBoxLayout* layout_;
  platform::ButtonRow buttons_;
  std::vector<QWidget*> below_;
};

}  // namespace vorn::lists
