/*
 * Feeds the online meter and the question for its price with made-up times and answers, so no test
 * waits for a clock. A meter gets a price, a hide flag and a start second; Tick hands it the
 * present second, and texts, charge and colours are read back. ReadBillAnswer judges one typed
 * text, and AskBillPerMinute repeats the question until an answer holds or is cancelled.
 */
#include "tools/online_meter.h"

#include <gtest/gtest.h>

#include "platform/scripted_prompter.h"

namespace vorn::tools {
namespace {

// Runs of a minute or more cross a multiple of 86400, where a count taken from the time of day
// would go wrong.
constexpr std::int64_t kStart = 86400 - 30;  // half a minute before midnight

// The meter after `minutes` whole minutes, ticked every half second as the timer does.
OnlineMeter After(int minutes, int bill = 10, bool hide = false) {
  OnlineMeter meter(bill, hide, kStart);
  // Halves 2 and 3 both give kStart + 1, so seconds repeat; the last tick lands on kStart + 60 *
  // minutes.
  for (std::int64_t half = 1; half <= std::int64_t{minutes} * 120; ++half) meter.Tick(kStart + half / 2);
  return meter;
}

TEST(OnlineMeter, MinutesAndChargeWithTheirColours) {
  // Blue starts at exactly 30 minutes and red at exactly 60, while the charge is still black at
  // 300, blue at 500 and red at 1000.
  struct Case {
    int minutes;
    const char* minutes_text;
    platform::ColorValue minutes_color;
    const char* charge_text;
    platform::ColorValue charge_color;
  } cases[] = {
      {0, "0 分", kMeterBlack, "¥0", kMeterBlack},
      {29, "29 分", kMeterBlack, "¥290", kMeterBlack},
      {30, "30 分", kMeterBlue, "¥300", kMeterBlack},
      {50, "50 分", kMeterBlue, "¥500", kMeterBlue},
      {60, "60 分", kMeterRed, "¥600", kMeterBlue},
      {100, "100 分", kMeterRed, "¥1000", kMeterRed},
  };
  for (const Case& c : cases) {
    const OnlineMeter meter = After(c.minutes);
    EXPECT_EQ(meter.MinutesText(), c.minutes_text);
    EXPECT_EQ(meter.MinutesColor(), c.minutes_color) << c.minutes;
    EXPECT_EQ(meter.ChargeText(), c.charge_text);
    EXPECT_EQ(meter.ChargeColor(), c.charge_color) << c.minutes;
  }
}

TEST(OnlineMeter, SecondsAreCountedOnceAndNoneIsLostToALateTick) {
  OnlineMeter meter(10, false, 100);
  meter.Tick(100);
  meter.Tick(100);
  EXPECT_EQ(meter.ElapsedSeconds(), 0);
  meter.Tick(101);
  EXPECT_EQ(meter.ElapsedSeconds(), 1);
  meter.Tick(221);  // two minutes in one late tick: both counted and charged
  EXPECT_EQ(meter.ElapsedSeconds(), 121);
  EXPECT_EQ(meter.MinutesText(), "2 分");
  EXPECT_EQ(meter.Charge(), 20);
}

TEST(OnlineMeter, TheRateInForceAtTheEndOfAMinuteCounts) {
  OnlineMeter meter(10, false, 0);
  // 59 seconds hold no whole minute, so nothing is charged yet and the minute ending at 60 costs
  // 25, not 10.
  meter.Tick(59);
  meter.SetBillPerMinute(25);
  meter.Tick(60);
  EXPECT_EQ(meter.Charge(), 25);
}

TEST(OnlineMeter, AHiddenChargeCountsOnInGreyAndShowsItsColourAgain) {
  OnlineMeter meter = After(50, 10, true);
  EXPECT_EQ(meter.ChargeText(), "¥500");
  EXPECT_EQ(meter.ChargeColor(), kMeterGrey);
  meter.SetHideCharge(false);
  EXPECT_EQ(meter.ChargeColor(), kMeterBlue);
  meter.SetHideCharge(true);
  EXPECT_EQ(meter.ChargeColor(), kMeterGrey);
  // A charge of 100 must come back black: the colour is worked out from the amount, not fixed at
  // blue.
  OnlineMeter low = After(10);
  low.SetHideCharge(true);
  low.SetHideCharge(false);
  EXPECT_EQ(low.ChargeColor(), kMeterBlack);
}

TEST(OnlineMeter, ResetStartsAgainInBlack) {
  OnlineMeter meter = After(100);
  // The new start lies before the last tick, 92370, and must replace the old one; the price of 10
  // outlives the reset.
  meter.Reset(5000);
  EXPECT_EQ(meter.MinutesText(), "0 分");
  EXPECT_EQ(meter.ChargeText(), "¥0");
  EXPECT_EQ(meter.MinutesColor(), kMeterBlack);
  EXPECT_EQ(meter.ChargeColor(), kMeterBlack);
  meter.Tick(5060);
  EXPECT_EQ(meter.MinutesText(), "1 分");
  EXPECT_EQ(meter.Charge(), 10);
}

TEST(OnlineMeter, TheClockShowsTimeAndDate) {
  EXPECT_EQ(MeterClockText({1996, 5, 3, 9, 5, 7}), "09:05:07  1996-05-03");
}

TEST(BillAnswer, ValuesAndRefusals) {
  // A leading number is enough ("15abc"), and halves go to the even neighbour: 2.5 gives 2, 3.5
  // gives 4. Limits apply after rounding, so 0.2 becomes 0 and is invalid, and 32767.6 becomes
  // 32768 and is too high.
  struct Case {
    const char* typed;
    std::optional<int> value;
    std::string_view refusal;
  } cases[] = {
      {"15", 15, {}},
      {"15abc", 15, {}},
      {" 20", 20, {}},
      {"2.5", 2, {}},
      {"3.5", 4, {}},
      {"32767", 32767, {}},
      {"0", std::nullopt, kBillInvalid},
      {"-5", std::nullopt, kBillInvalid},
      {"abc", std::nullopt, kBillInvalid},
      {"0.2", std::nullopt, kBillInvalid},
      {"１５", std::nullopt, kBillInvalid},
      {"15円", std::nullopt, kBillInvalid},
      {"40000", std::nullopt, kBillTooHigh},
      {"32767.6", std::nullopt, kBillTooHigh},
  };
  for (const Case& c : cases) {
    const auto answer = ReadBillAnswer(c.typed);
    ASSERT_TRUE(answer) << c.typed;
    EXPECT_EQ(answer->value, c.value) << c.typed;
    EXPECT_EQ(answer->refusal, c.refusal) << c.typed;
  }
  // Empty input gives no answer at all, which differs from an answer that carries a refusal.
  EXPECT_FALSE(ReadBillAnswer(""));
}

TEST(BillAnswer, AskedAgainUntilValidOrCancelled) {
  platform::ScriptedPrompter prompter;
  // The three refused answers bring one message each, in this order, before 12 is taken.
  prompter.Queue(std::string("0"));
  prompter.Queue(std::string("40000"));
  prompter.Queue(std::string("１２"));
  prompter.Queue(std::string("12"));
  EXPECT_EQ(AskBillPerMinute(prompter, 10), 12);
  EXPECT_EQ(prompter.MessageTexts(),
            (std::vector<std::string>{
                "正しい値を入力してください。",
                "いくらなんでも高すぎます。もっと安いネットを利用しましょう。\n（32767円以下が有効値です。）",
                "正しい値を入力してください。"}));

  platform::ScriptedPrompter cancel;
  cancel.Queue(std::monostate{});
  EXPECT_EQ(AskBillPerMinute(cancel, 10), std::nullopt);
  EXPECT_TRUE(cancel.MessageTexts().empty());
}

}  // namespace
}  // namespace vorn::tools
