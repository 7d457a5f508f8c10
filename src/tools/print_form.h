// The values of the print dialog without its widgets: opening from the Print settings, the
// defaults, the check of the lines-per-page box, and what printing stores and uses.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ledger/settings.h"
#include "platform/prompter.h"
#include "tools/print_layout.h"

namespace vorn::tools {

// The stored name of the platform's default fixed-pitch font.
inline constexpr std::string_view kSystemFontName = "System";
inline constexpr std::string_view kDefaultPageText = "45";

struct PrintForm {
  // The font as its label shows it: the family (UTF-8) with bold and italic; the size text.
  platform::FontChoice font;
  std::string size_text;
  std::string page_text;  // lines per page, as typed
  bool memo = true;       // print the memo column
  bool date = true;       // print the date column
};

// "初期値": System, 9 points, 45 lines, both columns, neither bold nor italic.
PrintForm DefaultPrintForm();

// The dialog as it opens from section Print.
PrintForm ReadPrintForm(const ledger::Settings& settings);

// Writes Page (the trimmed box text), FontName, FontSize (trimmed), MemoOption and
// DateOption (-1 or 0) in one rewrite. False when the settings file could not be written
// (the settings tell the user).
bool WritePrintSettings(const PrintForm& form, ledger::Settings& settings);

// The check of the lines-per-page text after every change. Nothing when the text is a number of 1 or more;
// otherwise the warning is shown and the text the box is set back to is returned.
std::optional<std::string> CheckPageText(std::string_view text, platform::Prompter& prompter);

// The size text as points; the default size when it holds no positive number.
double PrintFontPoints(std::string_view size_text);

// The font the list is printed in, from the form.
platform::FontChoice PrintFont(const PrintForm& form);

// The layout options of the form (a box text that is no valid number gives the default).
PrintOptions PrintOptionsOf(const PrintForm& form);

// "印刷を開始します。よろしいですか？" with OK and Cancel; true on OK.
bool ConfirmPrint(platform::Prompter& prompter);

// The size text of a size chosen in the font dialog: "9", "10.5".
std::string SizeText(double points);

namespace messages {
inline constexpr std::string_view kConfirmPrint = "印刷を開始します。よろしいですか？";
inline constexpr std::string_view kPageEmpty = "数値は必ず入力してください";
inline constexpr std::string_view kPageNotPositive = "１以上の数値を入力してください";
}  // namespace messages

}  // namespace vorn::tools
