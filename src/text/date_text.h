// The date stamp "yyyy-mm-dd hh:mm:ss" and the reading of dates and times found in logs.
#pragma once

#include <array>
#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

namespace vorn::text {

struct LocalDateTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The clock of the program; tests set their own time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime Now() const = 0;
};

// Local time from the C library, so TZ is honoured.
class SystemClock final : public Clock {
 public:
  LocalDateTime Now() const override;
};

class FixedClock final : public Clock {
 public:
  explicit FixedClock(LocalDateTime now) : now_(now) {}
  LocalDateTime Now() const override { return now_; }
  void Set(LocalDateTime now) { now_ = now; }

 private:
  LocalDateTime now_;
};

LocalDateTime ToLocal(std::time_t t);

// Parts that a source does not give.
inline constexpr std::string_view kBlankDate = "    -  -  ";
inline constexpr std::string_view kBlankTime = "  :  :  ";
inline constexpr std::string_view kBlankDateStamp = "    -  -     :  :  ";

// "yyyy-mm-dd hh:mm:ss".
std::string DateStamp(const LocalDateTime& t);

inline bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

inline int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// A text of exactly N bytes held in place: a date or time read from a log line, which a rule
// reads for most lines and which views no line.
template <size_t N>
class FixedText {
 public:
  explicit FixedText(const std::array<char, N>& bytes) : bytes_(bytes) {}
  // `text` is N bytes long (one of the blank parts).
  explicit FixedText(std::string_view text) { text.copy(bytes_.data(), N); }
  operator std::string_view() const { return {bytes_.data(), N}; }
  friend bool operator==(const FixedText& a, std::string_view b) { return std::string_view(a) == b; }

 private:
  std::array<char, N> bytes_;
};

using DateText = FixedText<10>;  // "yyyy-mm-dd"
using TimeText = FixedText<8>;   // "hh:mm:ss"

// The shapes nearly every log writes, two digits a part and one separator between them
// ("yy/mm/dd", "mm/dd", "hh:mm", "hh:mm:ss"), are read inline where a rule reads its line, in
// a few steps; every other text takes the general reading, which gives the same for them.
namespace date_reading {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Two-digit numbers at 0, 3 and 6 (as many as `values` holds), `separator` or `other` between
// them, and nothing else.
template <size_t N>
bool ReadTwoDigitShape(std::string_view text, char separator, char other, int (&values)[N]) {
  if (text.size() != 3 * N - 1) return false;
  for (size_t k = 0; k < N; ++k) {
    const size_t at = 3 * k;
    if (!IsDigit(text[at]) || !IsDigit(text[at + 1])) return false;
    if (k > 0 && text[at - 1] != separator && text[at - 1] != other) return false;
    values[k] = (text[at] - '0') * 10 + (text[at + 1] - '0');
  }
  return true;
}

// Two-digit years 69..99 are 1969..1999, 00..68 are 2000..2068.
inline int CenturyYear(int two_digits) { return two_digits + (two_digits >= 69 ? 1900 : 2000); }

// The general readings.
DateText ReadDateInParts(std::string_view text);
DateText ReadMonthDayInParts(std::string_view text);
TimeText ReadTimeInParts(std::string_view text);

}  // namespace date_reading

// A date of year, month and day separated by "/" (or "-"), the year of two or four digits,
// written "yyyy-mm-dd"; two-digit years 69..99 are 1969..1999, 00..68 are 2000..2068. Blanks
// around the text and its parts are ignored. No valid date gives "    -  -  ".
inline DateText ReadDate(std::string_view text) {
  using namespace date_reading;
  if (int v[3]; ReadTwoDigitShape(text, '/', '-', v)) {
    if (v[2] < 1 || v[2] > DaysInMonth(CenturyYear(v[0]), v[1])) return DateText(kBlankDate);
    // The digits as they stand, after the century.
    const bool nineteen = v[0] >= 69;
    return DateText({nineteen ? '1' : '2', nineteen ? '9' : '0', text[0], text[1], '-', text[3],
                     text[4], '-', text[6], text[7]});
  }
  return ReadDateInParts(text);
}

// A month and day separated by "/", written "    -mm-dd"; valid when the day exists in that
// month of a leap year. No valid month-day gives "    -  -  ".
inline DateText ReadMonthDay(std::string_view text) {
  using namespace date_reading;
  if (int v[2]; ReadTwoDigitShape(text, '/', '/', v)) {
    if (v[1] < 1 || v[1] > DaysInMonth(2000, v[0])) return DateText(kBlankDate);
    return DateText({' ', ' ', ' ', ' ', '-', text[0], text[1], '-', text[3], text[4]});
  }
  return ReadMonthDayInParts(text);
}

// A time of hours and minutes, optionally seconds, separated by ":", written "hh:mm:ss".
// No valid time of day gives "  :  :  ".
inline TimeText ReadTime(std::string_view text) {
  using namespace date_reading;
  // The shaped times as they stand, seconds added to "hh:mm".
  if (int hm[2]; ReadTwoDigitShape(text, ':', ':', hm)) {
    if (hm[0] > 23 || hm[1] > 59) return TimeText(kBlankTime);
    return TimeText({text[0], text[1], ':', text[3], text[4], ':', '0', '0'});
  }
  if (int hms[3]; ReadTwoDigitShape(text, ':', ':', hms)) {
    if (hms[0] > 23 || hms[1] > 59 || hms[2] > 59) return TimeText(kBlankTime);
    return TimeText(text);
  }
  return ReadTimeInParts(text);
}

// True when the text has the date-stamp shape: digits or blanks in the year, month, day and
// time places, "-" at 5 and 8, " " at 11, ":" at 14 and 17, and 19 bytes in all.
bool HasDateStampShape(std::string_view date);

}  // namespace vorn::text
