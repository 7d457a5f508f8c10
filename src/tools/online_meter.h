// The connection meter of the online list: connect time in whole minutes and the running
// charge, counted from a monotonic second counter, with the colours of their thresholds;
// and the question for the charge per minute.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prompter.h"
#include "text/date_text.h"

namespace vorn::tools {

// Colour numbers of the panels' texts.
inline constexpr platform::ColorValue kMeterBlack = 0;
inline constexpr platform::ColorValue kMeterBlue = 16711680;
inline constexpr platform::ColorValue kMeterRed = 255;
inline constexpr platform::ColorValue kMeterGrey = 12632256;

class OnlineMeter {
 public:
  // Starts at `now` (seconds of a monotonic counter).
  OnlineMeter(int bill_per_minute, bool hide_charge, std::int64_t now);

  // One tick of the timer. Every second since the last counted one is counted, so a tick
  // that came late loses none, and the counter runs on across midnight; the charge grows by
  // the rate in force at the end of each counted minute.
  void Tick(std::int64_t now);
  // Starts counting again from `now`: both texts at their start and black.
  void Reset(std::int64_t now);

  void SetBillPerMinute(int yen) { bill_per_minute_ = yen; }
  int BillPerMinute() const { return bill_per_minute_; }
  // NotCnt: the charge still counts, shown light grey; shown again, it takes the colour of
  // its amount.
  void SetHideCharge(bool hide);
  bool HideCharge() const { return hide_charge_; }

  std::int64_t ElapsedSeconds() const { return elapsed_; }
  std::int64_t Charge() const { return charge_; }
  // "N 分" and the yen sign with the amount (UTF-8).
  std::string MinutesText() const;
  std::string ChargeText() const;
  platform::ColorValue MinutesColor() const { return minutes_color_; }
  platform::ColorValue ChargeColor() const { return charge_color_; }

 private:
  void MinutePassed();
  platform::ColorValue ChargeAmountColor(platform::ColorValue below) const;

  int bill_per_minute_;
  bool hide_charge_;
  std::int64_t last_second_;
  std::int64_t elapsed_ = 0;
  std::int64_t charge_ = 0;
  std::int64_t minutes_ = 0;
  platform::ColorValue minutes_color_ = kMeterBlack;
  platform::ColorValue charge_color_ = kMeterBlack;
};

// The clock panel: "hh:mm:ss", two blanks, "yyyy-mm-dd".
std::string MeterClockText(const text::LocalDateTime& now);

inline constexpr std::string_view kBillPrompt = "１分間の課金額を入力してください。";
inline constexpr std::string_view kBillInvalid = "正しい値を入力してください。";
inline constexpr std::string_view kBillTooHigh =
    "いくらなんでも高すぎます。もっと安いネットを利用しましょう。\n（32767円以下が有効値です。）";

// One answer to the charge question: nothing for empty (also Cancel), else the value or the
// message that refuses it. The leading number counts ("15abc" is 15); a full-width
// character anywhere, a value of 0 or less, or one that rounds to 0 is refused.
struct BillAnswer {
  std::optional<int> value;
  std::string_view refusal;  // kBillInvalid or kBillTooHigh when refused
};
std::optional<BillAnswer> ReadBillAnswer(std::string_view utf8);

// Asks until a valid charge per minute is given (proposing `current` each time); nothing
// when the user gives up with an empty answer or Cancel.
std::optional<int> AskBillPerMinute(platform::Prompter& prompter, int current);

}  // namespace vorn::tools
