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

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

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

// A date of year, month and day separated by "/" (or "-"), the year of two or four digits,
// written "yyyy-mm-dd"; two-digit years 69..99 are 1969..1999, 00..68 are 2000..2068. Blanks
// around the text and its parts are ignored. No valid date gives "    -  -  ".
DateText ReadDate(std::string_view text);

// A month and day separated by "/", written "    -mm-dd"; valid when the day exists in that
// month of a leap year. No valid month-day gives "    -  -  ".
DateText ReadMonthDay(std::string_view text);

// A time of hours and minutes, optionally seconds, separated by ":", written "hh:mm:ss".
// No valid time of day gives "  :  :  ".
TimeText ReadTime(std::string_view text);

// True when the text has the date-stamp shape: digits or blanks in the year, month, day and
// time places, "-" at 5 and 8, " " at 11, ":" at 14 and 17, and 19 bytes in all.
bool HasDateStampShape(std::string_view date);

}  // namespace vorn::text
