#include "text/date_text.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "text/byte_text.h"

namespace vorn::text {
namespace {

// Splits on any of `separators`; each part trimmed of blanks and made only of digits.
std::optional<std::vector<int>> NumericParts(std::string_view text, std::string_view separators,
                                             std::vector<int>* digit_counts = nullptr) {
  std::vector<int> parts;
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  size_t start = 0;
  while (true) {
    const size_t end = text.find_first_of(separators, start);
    const std::string_view part =
        Trim(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (part.empty() || part.size() > 4) return std::nullopt;
    int value = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    parts.push_back(value);
    if (digit_counts) digit_counts->push_back(static_cast<int>(part.size()));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

std::string TwoDigits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

}  // namespace

LocalDateTime ToLocal(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

LocalDateTime SystemClock::Now() const { return ToLocal(std::time(nullptr)); }

std::string DateStamp(const LocalDateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year % 10000, t.month, t.day,
                t.hour, t.minute, t.second);
  return buf;
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::string ReadDate(std::string_view text) {
  std::vector<int> digits;
  const auto parts = NumericParts(text, "/-", &digits);
  if (!parts || parts->size() != 3) return std::string(kBlankDate);
  int year = (*parts)[0];
  if (digits[0] <= 2) year += year >= 69 ? 1900 : 2000;
  else if (digits[0] != 4) return std::string(kBlankDate);
  const int month = (*parts)[1];
  const int day = (*parts)[2];
  if (day < 1 || day > DaysInMonth(year, month)) return std::string(kBlankDate);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

std::string ReadMonthDay(std::string_view text) {
  const auto parts = NumericParts(text, "/");
  if (!parts || parts->size() != 2) return std::string(kBlankDate);
  const int month = (*parts)[0];
  const int day = (*parts)[1];
  if (day < 1 || day > DaysInMonth(2000, month)) return std::string(kBlankDate);
  return "    -" + TwoDigits(month) + "-" + TwoDigits(day);
}

std::string ReadTime(std::string_view text) {
  const auto parts = NumericParts(text, ":");
  if (!parts || parts->size() < 2 || parts->size() > 3) return std::string(kBlankTime);
  const int h = (*parts)[0];
  const int m = (*parts)[1];
  const int s = parts->size() == 3 ? (*parts)[2] : 0;
  if (h > 23 || m > 59 || s > 59) return std::string(kBlankTime);
  return TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

bool HasDateStampShape(std::string_view d) {
  if (d.size() != 19) return false;
  for (size_t i = 0; i < d.size(); ++i) {
    const char c = d[i];
    switch (i) {
      case 4: case 7: if (c != '-') return false; break;
      case 10: if (c != ' ') return false; break;
      case 13: case 16: if (c != ':') return false; break;
      default: if (c != ' ' && (c < '0' || c > '9')) return false;
    }
  }
  return true;
}

}  // namespace vorn::text
