/*
 * Turns a count of seconds into minutes, a charge and their colours, and asks the user for the
 * rate. Tick catches up one second at a time, and at each full minute MinutePassed raises the
 * minutes and the charge; the texts are made from these on demand. ReadBillAnswer judges one
 * answer, and AskBillPerMinute repeats the question while the answer is refused.
 */
#include "tools/online_meter.h"

#include <cmath>
#include <cstdio>

#include "text/cp932.h"

namespace vorn::tools {

OnlineMeter::OnlineMeter(int bill_per_minute, bool hide_charge, std::int64_t now)
    : bill_per_minute_(bill_per_minute), hide_charge_(hide_charge), last_second_(now) {
  if (hide_charge_) charge_color_ = kMeterGrey;
}

void OnlineMeter::Tick(std::int64_t now) {
  // Single steps meet each minute boundary: from 50 elapsed seconds, a tick 80 seconds later ends
  // at 130 and passes 60 and 120, so two minutes are charged. A `now` that is not ahead counts
  // nothing.
  while (last_second_ < now) {
    ++last_second_;
    ++elapsed_;
    if (elapsed_ % 60 == 0) MinutePassed();
  }
}

void OnlineMeter::MinutePassed() {
  minutes_ = elapsed_ / 60;
  if (minutes_ >= 60) {
    minutes_color_ = kMeterRed;
  } else if (minutes_ >= 30) {
    minutes_color_ = kMeterBlue;
  }
  charge_ += bill_per_minute_;
  if (!hide_charge_) charge_color_ = ChargeAmountColor(charge_color_);
}

// `below` is the result under 500: the present colour after a counted minute, black when a hidden
// charge is shown again.
platform::ColorValue OnlineMeter::ChargeAmountColor(platform::ColorValue below) const {
  if (charge_ >= 1000) return kMeterRed;
  if (charge_ >= 500) return kMeterBlue;
  return below;
}

void OnlineMeter::Reset(std::int64_t now) {
  elapsed_ = 0;
  charge_ = 0;
  minutes_ = 0;
  last_second_ = now;
  minutes_color_ = kMeterBlack;
  charge_color_ = kMeterBlack;
}

void OnlineMeter::SetHideCharge(bool hide) {
  hide_charge_ = hide;
  charge_color_ = hide ? kMeterGrey : ChargeAmountColor(kMeterBlack);
}

std::string OnlineMeter::MinutesText() const { return std::to_string(minutes_) + " 分"; }

// The character 0x5C of the stored caption, as the Japanese character set showed it.
std::string OnlineMeter::ChargeText() const { return "¥" + std::to_string(charge_); }

std::string MeterClockText(const text::LocalDateTime& t) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%02d:%02d:%02d  %04d-%02d-%02d", t.hour, t.minute,
                t.second, t.year, t.month, t.day);
  return buffer;
}

namespace {

// The leading number of the text, as a numeric reading of user input takes it: blanks,
// a sign, digits and a fraction; 0 when there is none.
double LeadingNumber(std::string_view s) {
  size_t at = 0;
  while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
  const size_t start = at;
  if (at < s.size() && (s[at] == '+' || s[at] == '-')) ++at;
  while (at < s.size() && ((s[at] >= '0' && s[at] <= '9') || s[at] == '.')) ++at;
  double value = 0;
  const std::string number(s.substr(start, at - start));
  // The scan stops at a second point, so "1.2.3" reads as 1.2; a lone sign or point holds no
  // number and gives 0.
  if (std::sscanf(number.c_str(), "%lf", &value) != 1) return 0;
  return value;
}

}  // namespace

std::optional<BillAnswer> ReadBillAnswer(std::string_view utf8) {
  if (utf8.empty()) return std::nullopt;
  if (text::HasDoubleByte(text::Utf8ToCp932Lossy(utf8))) return BillAnswer{std::nullopt, kBillInvalid};
  const double value = LeadingNumber(utf8);
  if (!(value > 0)) return BillAnswer{std::nullopt, kBillInvalid};
  // Halves go to the even neighbour, as the conversion to a whole number always did.
  const double rounded = std::nearbyint(value);
  // The limits apply to the rounded value: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768
  // and is too high, and 0.5 becomes 0 and is refused below.
  if (rounded > 32767) return BillAnswer{std::nullopt, kBillTooHigh};
  if (rounded < 1) return BillAnswer{std::nullopt, kBillInvalid};
  return BillAnswer{static_cast<int>(rounded), {}};
}

std::optional<int> AskBillPerMinute(platform::Prompter& prompter, int current) {
  while (true) {
    const std::optional<std::string> typed = prompter.InputBox(kBillPrompt, std::to_string(current));
    const std::optional<BillAnswer> answer = ReadBillAnswer(typed.value_or(""));
    if (!answer) return std::nullopt;
    if (answer->value) return answer->value;
    prompter.Warn(answer->refusal);
  }
}

}  // namespace vorn::tools
