// The print dialog: prints the records of the list window's view as a numbered list, with a
// preview of the pages beside OK.
#pragma once

#include <functional>

#include "platform/prompter.h"
#include "tools/app_state.h"
#include "tools/print_form.h"
#include "tools/qt_window_placement.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPrinter;

namespace vorn::tools {

class PrintDialog final : public SmallDialog {
 public:
  // Prints the view state.list (ListKind, SearchText) of state.ledger on `printer`, by
  // default the program's printer that "ﾌﾟﾘﾝﾀ設定" sets up. `show_help` opens a help context.
  // Run it with exec(); it closes itself after a print job.
  PrintDialog(AppState& state, platform::Prompter& prompter, std::function<void(int)> show_help,
              QWidget* parent = nullptr, QPrinter* printer = nullptr);

  // The values the controls hold now.
  PrintForm Form() const;

 private:
  void Show(const PrintForm& form);
  void ShowFont();
  void CheckPage();
  void ChooseFont();
  std::vector<PrintPage> Pages() const;
  // A printer with nowhere to print (none installed) prints to a PDF file the user names;
  // false when the user cancels.
  bool EnsureDestination();
  void Print();
  // Draws the view on the printer, or into the PDF file it names: made whole first and then
  // written as an export is (through a link, in place of a device or pipe), so that a failed
  // print leaves the file the user had. False, the user told why, when it could not.
  bool PrintPages(const QFont& font);
  void Preview();

  AppState& state_;
  platform::Prompter& prompter_;
  std::function<void(int)> show_help_;
  QPrinter& printer_;
  platform::FontChoice font_;  // name, bold and italic, as the font label shows them
  QLabel* font_name_ = nullptr;
  QLabel* font_size_ = nullptr;
  QLineEdit* page_ = nullptr;
  QCheckBox* memo_ = nullptr;
  QCheckBox* date_ = nullptr;
};

}  // namespace vorn::tools
