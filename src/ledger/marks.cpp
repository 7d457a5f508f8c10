/*
 * Turns group numbers, digits and symbols into one another through one table whose index is the
 * group. Convert chains the steps: a record's Group text becomes a number, and that number picks
 * the cp932 symbol.
 */
#include "ledger/marks.h"

#include <array>

#include "ledger/ledger.h"
#include "text/cp932.h"

namespace vorn::ledger {
namespace {

constexpr std::array<std::string_view, kGroupCount> kSymbols = {
    "", "☆", "★", "○", "●", "◎", "◇", "◆", "△", "▲"};

// Converted on the first call and kept from then on, so GroupSymbol can return references into it.
const std::array<std::string, kGroupCount>& Cp932Symbols() {
  static const auto symbols = [] {
    std::array<std::string, kGroupCount> out;
    for (int g = 0; g < kGroupCount; ++g) out[static_cast<size_t>(g)] = text::Cp932(kSymbols[static_cast<size_t>(g)]);
    return out;
  }();
  return symbols;
}

}  // namespace

std::string_view GroupSymbolUtf8(int group) {
  return group >= 0 && group < kGroupCount ? kSymbols[static_cast<size_t>(group)] : "";
}

const std::string& GroupSymbol(int group) {
  static const std::string kNone;
  return group >= 0 && group < kGroupCount ? Cp932Symbols()[static_cast<size_t>(group)] : kNone;
}

int GroupOfDigit(std::string_view digit) {
  while (!digit.empty() && digit.front() == ' ') digit.remove_prefix(1);
  while (!digit.empty() && digit.back() == ' ') digit.remove_suffix(1);
  if (digit.size() != 1 || digit[0] < '0' || digit[0] > '9') return -1;
  return digit[0] - '0';
}

// An empty symbol matches entry 0 and gives 0, not -1.
int GroupOfSymbolUtf8(std::string_view symbol) {
  for (int g = 0; g < kGroupCount; ++g) {
    if (kSymbols[static_cast<size_t>(g)] == symbol) return g;
  }
  return -1;
}

// A blank or two-digit Group gives -1, which empties MarkSymbol.
void MarkConversion::Convert(const Ledger& ledger) {
  MarkSymbol = GroupSymbol(GroupOfDigit(ledger.Record(MarkRecordIndex).Group()));
}

}  // namespace vorn::ledger
