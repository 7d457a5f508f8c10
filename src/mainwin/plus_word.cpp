/*
 * Joins the plus word to a text, and turns the dialog's input into the setting that is then
 * stored.
 */
#include "mainwin/plus_word.h"

#include "text/byte_text.h"

namespace vorn::mainwin {

// With text "ABC", word "TO" and space 1, position 0 gives "TO ABC" and position 1 gives "ABC TO".
std::string WithPlusWord(std::string_view text, std::string_view word, int position, int space) {
  const std::string_view blank = space != 0 ? " " : "";
  std::string out;
  if (position == 0) {
    out.append(word).append(blank).append(text);
  } else {
    out.append(text).append(blank).append(word);
  }
  return out;
}

PlusWordSetting PlusWordFromDialog(std::string_view typed_cp932, bool after, bool blank) {
  return {std::string(text::Trim(typed_cp932)), after ? 1 : 0, blank ? 1 : 0};
}

bool SavePlusWord(const PlusWordSetting& setting, ledger::Settings& settings,
                  ledger::Options& options) {
  namespace keys = ledger::keys;
  // Memory is updated before the write, so the new word applies at once.
  options.PlusWord = setting.word;
  options.PlusPosition = setting.position;
  options.PlusSpace = setting.space;
  return settings.Write(ledger::SettingsBatch()
                            .Set(keys::PlusWord, setting.word)
                            .Set(keys::PlusPosition, setting.position)
                            .Set(keys::PlusSp, setting.space));
}

}  // namespace vorn::mainwin
