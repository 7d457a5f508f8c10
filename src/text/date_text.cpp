#include "text/date_text.h"

#include <initializer_list>
#include <optional>

#include "text/byte_text.h"

namespace vorn::text {
namespace {

using date_reading::CenturyYear;

// The numbers of a date or time text: at most three, as none of the readers takes more.
struct NumericParts {
  int count = 0;
  int value[3] = {};
  int digits[3] = {};
};

bool IsOneOf(char c, std::string_view set) {
  for (char s : set) {
    if (c == s) return true;
  }
  return false;
}

// Splits on any of `separators`; each part trimmed of blanks and made only of digits.
std::optional<NumericParts> SplitNumbers(std::string_view text, std::string_view separators) {
  NumericParts parts;
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  size_t start = 0;
  while (true) {
    size_t end = start;
    while (end < text.size() && !IsOneOf(text[end], separators)) ++end;
    const std::string_view part = Trim(text.substr(start, end - start));
    if (part.empty() || part.size() > 4 || parts.count == 3) return std::nullopt;
    int value = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    parts.value[parts.count] = value;
    parts.digits[parts.count] = static_cast<int>(part.size());
    ++parts.count;
    if (end == text.size()) break;
    start = end + 1;
  }
  return parts;
}

// The shapes nearly every log writes, "yy/mm/dd", "hh:mm:ss", "hh:mm" and "mm/dd", are read
// without the general split, which gives the same parts for them. True when the text holds
// two-digit numbers at 0, 3 and so on, one of `separators` between them.
bool IsTwoDigitShape(std::string_view text, std::string_view separators) {
  if (text.size() % 3 != 2 || text.size() > 8) return false;
  for (size_t at = 0; at < text.size(); at += 3) {
    if (text[at] < '0' || text[at] > '9' || text[at + 1] < '0' || text[at + 1] > '9') return false;
    if (at > 0 && !IsOneOf(text[at - 1], separators)) return false;
  }
  return true;
}

int TwoDigits(std::string_view text, size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

std::optional<NumericParts> Numbers(std::string_view text, std::string_view separators) {
  if (IsTwoDigitShape(text, separators)) {
    NumericParts parts;
    for (size_t at = 0; at < text.size(); at += 3) {
      parts.value[parts.count] = TwoDigits(text, at);
      parts.digits[parts.count++] = 2;
    }
    return parts;
  }
  return SplitNumbers(text, separators);
}

// Writes 0..99 as two digits.
void PutTwo(char* out, int value) {
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
}

// Writes `value` at `out` as printf's "%0<width>d" does, without the cost of a format
// string; returns the end of what was written (at most eleven bytes).
char* WritePadded(char* out, int value, int width) {
  long long magnitude = value;
  if (magnitude < 0) {
    *out++ = '-';
    magnitude = -magnitude;
    --width;
  }
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  for (int i = n; i < width; ++i) *out++ = '0';
  while (n > 0) *out++ = digits[--n];
  return out;
}

// At most three numbers joined by `separator`: the first padded to `first_width` digits,
// the others to two.
std::string Joined(std::initializer_list<int> values, int first_width, char separator) {
  char buf[3 * 12];
  char* end = buf;
  int width = first_width;
  for (const int value : values) {
    if (end != buf) *end++ = separator;
    end = WritePadded(end, value, width);
    width = 2;
  }
  return std::string(buf, static_cast<size_t>(end - buf));
}

// "yyyy-mm-dd" of a year of at most four digits and a checked month and day.
DateText WrittenDate(int year, int month, int day) {
  std::array<char, 10> out = {static_cast<char>('0' + year / 1000), static_cast<char>('0' + year / 100 % 10),
                              static_cast<char>('0' + year / 10 % 10), static_cast<char>('0' + year % 10), '-'};
  PutTwo(out.data() + 5, month);
  out[7] = '-';
  PutTwo(out.data() + 8, day);
  return DateText(out);
}

TimeText WrittenTime(int h, int m, int s) {
  std::array<char, 8> out;
  PutTwo(out.data(), h);
  out[2] = ':';
  PutTwo(out.data() + 3, m);
  out[5] = ':';
  PutTwo(out.data() + 6, s);
  return TimeText(out);
}

}  // namespace

LocalDateTime ToLocal(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

LocalDateTime SystemClock::Now() const { return ToLocal(std::time(nullptr)); }

std::string DateStamp(const LocalDateTime& t) {
  return Joined({t.year % 10000, t.month, t.day}, 4, '-') + ' ' +
         Joined({t.hour, t.minute, t.second}, 2, ':');
}

namespace date_reading {

DateText ReadDateInParts(std::string_view text) {
  const auto parts = Numbers(text, "/-");
  if (!parts || parts->count != 3) return DateText(kBlankDate);
  int year = parts->value[0];
  if (parts->digits[0] <= 2) year = CenturyYear(year);
  else if (parts->digits[0] != 4) return DateText(kBlankDate);
  const int month = parts->value[1];
  const int day = parts->value[2];
  if (day < 1 || day > DaysInMonth(year, month)) return DateText(kBlankDate);
  // The year has at most four digits.
  return WrittenDate(year, month, day);
}

DateText ReadMonthDayInParts(std::string_view text) {
  const auto parts = Numbers(text, "/");
  if (!parts || parts->count != 2) return DateText(kBlankDate);
  const int month = parts->value[0];
  const int day = parts->value[1];
  if (day < 1 || day > DaysInMonth(2000, month)) return DateText(kBlankDate);
  std::array<char, 10> out = {' ', ' ', ' ', ' ', '-'};
  PutTwo(out.data() + 5, month);
  out[7] = '-';
  PutTwo(out.data() + 8, day);
  return DateText(out);
}

TimeText ReadTimeInParts(std::string_view text) {
  const auto parts = Numbers(text, ":");
  if (!parts || parts->count < 2) return TimeText(kBlankTime);
  const int h = parts->value[0];
  const int m = parts->value[1];
  const int s = parts->count == 3 ? parts->value[2] : 0;
  if (h > 23 || m > 59 || s > 59) return TimeText(kBlankTime);
  return WrittenTime(h, m, s);
}

}  // namespace date_reading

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
