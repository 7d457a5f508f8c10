/*
 * Carries the print dialog's values between the stored settings, the texts the user edits and the
 * options the layout takes. The two numbers stay as text in the form; PrintFont and PrintOptionsOf
 * parse them anew at each call and fall back to 9 points or 45 lines where a text can't be read.
 * Settings hold CP932 and the form holds UTF-8, so the font texts are converted on the way in and
 * out.
 */
#include "tools/print_form.h"

#include <charconv>
#include <cstdio>

#include "text/byte_text.h"
#include "text/cp932.h"

namespace vorn::tools {
namespace {

using ledger::keys::DateOption;
using ledger::keys::FontName;
using ledger::keys::FontSize;
using ledger::keys::MemoOption;
using ledger::keys::Page;

constexpr double kDefaultPoints = 9;

// The value of a lines-per-page text: digits only, no leading zero, within range.
std::optional<int> LinesPerPage(std::string_view text) {
  // A first '0' refuses "0" and "045" alike. A minus sign does get through from_chars, so "-5"
  // comes back as -5: CheckPageText tests for values below 1 itself, and PrintLayout replaces them
  // with the default.
  if (text.empty() || text.front() == '0') return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first character that doesn't fit, so the end check is what refuses "45a";
  // a number too large for int sets ec.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int CheckBoxValue(bool checked) { return checked ? -1 : 0; }

}  // namespace

PrintForm DefaultPrintForm() {
  PrintForm form;
  form.font.family = std::string(kSystemFontName);
  form.font.point_size = kDefaultPoints;
  form.size_text = "9";
  form.page_text = std::string(kDefaultPageText);
  return form;
}

PrintForm ReadPrintForm(const ledger::Settings& settings) {
  // Bold and italic are not among the settings read below, so they keep their defaults.
  PrintForm form = DefaultPrintForm();
  form.page_text = std::to_string(settings.Read(Page));
  form.font.family = text::Cp932ToUtf8(settings.Read(FontName));
  form.size_text = text::Cp932ToUtf8(settings.Read(FontSize));
  form.font.point_size = PrintFontPoints(form.size_text);
  form.memo = settings.Read(MemoOption) != 0;
  form.date = settings.Read(DateOption) != 0;
  return form;
}

bool WritePrintSettings(const PrintForm& form, ledger::Settings& settings) {
  ledger::SettingsBatch batch;
  // Page is stored as the typed text, by section and key, though ReadPrintForm reads it back as a
  // number.
  batch.Set(Page.section, Page.key, std::string(text::Trim(form.page_text)))
      .Set(FontName, text::Utf8ToCp932Lossy(form.font.family))
      .Set(FontSize, text::Utf8ToCp932Lossy(text::Trim(form.size_text)))
      .Set(MemoOption, CheckBoxValue(form.memo))
      .Set(DateOption, CheckBoxValue(form.date));
  return settings.Write(batch);
}

std::optional<std::string> CheckPageText(std::string_view text, platform::Prompter& prompter) {
  if (text.empty()) {
    prompter.Warn(messages::kPageEmpty);
  } else if (const auto lines = LinesPerPage(text); !lines || *lines < 1) {
    prompter.Warn(messages::kPageNotPositive);
  } else {
    return std::nullopt;
  }
  return std::string(kDefaultPageText);
}

double PrintFontPoints(std::string_view size_text) {
  size_text = text::Trim(size_text);
  double points = 0;
  // The end isn't checked, so "10.5pt" counts as 10.5; an empty text sets ec and gives 9.
  const auto [end, ec] = std::from_chars(size_text.data(), size_text.data() + size_text.size(), points);
  return ec == std::errc() && points > 0 ? points : kDefaultPoints;
}

platform::FontChoice PrintFont(const PrintForm& form) {
  platform::FontChoice font = form.font;
  // The size text decides, whatever point size form.font still carries.
  font.point_size = PrintFontPoints(form.size_text);
  return font;
}

PrintOptions PrintOptionsOf(const PrintForm& form) {
  PrintOptions options;
  options.lines_per_page = LinesPerPage(text::Trim(form.page_text)).value_or(kDefaultLinesPerPage);
  options.memo = form.memo;
  options.date = form.date;
  return options;
}

bool ConfirmPrint(platform::Prompter& prompter) {
  return prompter.Message(messages::kConfirmPrint, platform::Icon::Question,
                          platform::Buttons::OkCancel) == platform::Answer::Ok;
}

std::string SizeText(double points) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", points);
  return buffer;
}

}  // namespace vorn::tools
