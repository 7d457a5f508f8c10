// The date correction of one ID: the six parts typed by the user made into a date stamp and
// written into every record of that ID, each in its own place of the data file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/ledger.h"

namespace vorn::tools {

// Year, month, day, hour, minute, second as typed (cp932).
using DateBoxes = std::array<std::string, 6>;

// The six parts of a shown date text: characters 1-4, 6-7, 9-10, 12-13, 15-16 and 18-19
// (shorter where the text is shorter).
DateBoxes SplitDateText(std::string_view shown);

// The boxes joined as year "-" month "-" day " " hour ":" minute ":" second and normalised to
// "yyyy-mm-dd hh:mm:ss" when they hold a calendar date and a time of day (each part
// digits only, blanks around it ignored; a year of one or two digits by the two-digit year
// rule); nothing otherwise. The parts are read one by one, so one-digit parts are fine.
std::optional<std::string> NormaliseDate(const DateBoxes& boxes);

enum class DateEditStatus { Invalid, NoRecord, Written, WriteFailed };

struct DateEditResult {
  DateEditStatus status = DateEditStatus::Invalid;
  std::string date;  // the normalised stamp when Written
  int error = 0;     // why the write failed
};

// Sets the normalised date into every record whose trimmed Id equals the trimmed `id` and
// writes each one in place. A record whose write fails is put back as it was in memory and
// the run stops there (WriteFailed).
DateEditResult ApplyDateEdit(ledger::Ledger& ledger, std::string_view id, const DateBoxes& boxes);

namespace messages {
inline constexpr std::string_view kInvalidDate =
    "入力値が不正です。\n正しい日付・時刻を入力してください。";
std::string DateNotWritten(std::string_view data_file_name, std::string_view reason);
}  // namespace messages

}  // namespace vorn::tools
