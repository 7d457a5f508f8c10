// The word the list window's "＋送出" adds to a sent text, and its three settings.
#pragma once

#include <string>
#include <string_view>

#include "ledger/options.h"
#include "ledger/settings.h"

namespace vorn::mainwin {

// word [blank] text when `position` is 0, otherwise text [blank] word; the blank only when
// `space` is not 0 (an empty word still brings its blank).
std::string WithPlusWord(std::string_view text, std::string_view word, int position, int space);

// The longest word the dialog takes, in cp932 bytes.
inline constexpr int kPlusWordBytes = 8;

// What "OK" of the plus-word dialog stores: the typed word (cp932) trimmed, the position 0
// (before the ID) or 1 (after it), the blank 0 or 1.
struct PlusWordSetting {
  std::string word;
  int position = 0;
  int space = 0;
};
PlusWordSetting PlusWordFromDialog(std::string_view typed_cp932, bool after, bool blank);

// The values in memory, and System/PlusWord, PlusPosition and PlusSp in one rewrite. False
// when the settings file could not be written (told through the settings' failure report;
// memory keeps the new values all the same).
bool SavePlusWord(const PlusWordSetting& setting, ledger::Settings& settings,
                  ledger::Options& options);

}  // namespace vorn::mainwin
