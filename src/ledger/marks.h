// The group marks: the digit of a record's Group shown as its symbol.
#pragma once

#include <string>
#include <string_view>

namespace vorn::ledger {

inline constexpr int kGroupCount = 10;

// The symbol of group 0..9 in UTF-8 ("" for 0); "" for anything else.
std::string_view GroupSymbolUtf8(int group);
// The same in cp932.
const std::string& GroupSymbol(int group);
// The group of a Group digit ("0".."9", trimmed); -1 for anything else.
int GroupOfDigit(std::string_view digit);
// The next group of the group button's sequence: 0 -> 1 -> ... -> 9 -> 0.
constexpr int NextGroup(int group) { return (group + 1) % kGroupCount; }
// The group whose symbol is `symbol_utf8`; -1 when it is no symbol of the table.
int GroupOfSymbolUtf8(std::string_view symbol_utf8);

class Ledger;

// The shared conversion: set MarkRecordIndex (1-based), call MarkSymbolOf, read MarkSymbol.
struct MarkConversion {
  int MarkRecordIndex = 0;
  std::string MarkSymbol;  // cp932
  void Convert(const Ledger& ledger);
};

}  // namespace vorn::ledger
