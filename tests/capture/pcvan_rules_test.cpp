// The PC-VAN layouts, one sample line each, with the results of both paste modes and of a
// capture.
#include "capture/rule_case.h"
#include "text/byte_text.h"

namespace vorn::capture::testing {
namespace {

using vorn::testing::Sjis;

// Says only that CallMode is unchanged: P8 finds neither ID nor handle and stays as well.
constexpr int kStay = call_mode::kPasteId;
constexpr int kIdOnly = call_mode::kPasteIdOnly;

std::vector<RuleCase> PcVanCases() {
  // The second member is laid out like the first, 39 columns further right: number at 14 and 53,
  // handle at 18 and 57. A capture lists both members; a paste takes the first only.
  const std::string chat_two =
      At({{1, "ABC12345"}, {9, " [ch"}, {14, "012"}, {17, ":"}, {18, "ハンドル一号"},
          {31, "【漢字】"}, {40, "XYZ98765"}, {48, " [ch"}, {52, ":"}, {53, "034"}, {56, ":"},
          {57, "ﾊﾝﾄﾞﾙ二号"}});
  // A blank first handle costs the whole line: XYZ98765 is complete but is not listed. The handle
  // paste gives an empty string here, whereas P5 and P13, which have no handle either, come back
  // unchanged.
  const std::string chat_two_blank_first =
      At({{1, "ABC12345"}, {9, " [ch"}, {14, "012"}, {17, ":"}, {31, "【漢字】"},
          {40, "XYZ98765"}, {48, " [ch"}, {52, ":"}, {53, "034"}, {56, ":"}, {57, "ﾊﾝﾄﾞﾙ二号"}});
  const std::string chat_one =
      At({{1, "ABC12345"}, {9, " [ch"}, {14, "012"}, {17, ":"}, {18, "ハンドル"}, {31, "【漢字】"}});
  const std::string circle = At({{2, "ABC12345"}, {13, "96/05/12"}, {23, "サークル会員"}});
  // Month 13 and day 40 fail as a date but do not disqualify the line: the member is still listed,
  // without a date.
  const std::string circle_bad_date = At({{2, "ABC12345"}, {13, "96/13/40"}, {23, "会員"}});
  const std::string board_name = Sjis("#PCV/BBS　テスト掲示板");
  const std::string title = At({{1, "★タイトル ("}, {13, "QWE11111"}, {21, ")  96/05/12  12:34 本文"}});
  const std::string mail_date = At({{1, "#"}, {3, "0001"}, {19, "96/05/12"}, {31, "12:34:56"}});
  const std::string sender = At({{1, "発信者："}, {9, "ABC12345"}, {23, "ハンドル"}});
  const std::string from = Sjis("From: someone#pcvan");
  // Of the two numbers in front of the ID the second is the one captured, so 12:034 gives 034.
  const std::string dashed = Sjis("-------- [12:034:ABC12345:ハンドル");
  const std::string indented = Sjis(" -------- [12:034:ABC12345:ハンドル");
  // Has a handle but no ID, so a capture lists nothing. The ID paste returns the whole line and
  // switches to ID only, while the handle paste still extracts the handle.
  const std::string bracketed = At({{1, "[01:234:"}, {9, "ﾊﾝﾄﾞﾙ"}, {21, "]"}});
  const std::string handle_dashed = At({{1, "--------"}, {10, "[01:234:"}, {18, "ﾊﾝﾄﾞﾙ"}});
  const std::string payment =
      At({{1, "123456."}, {10, "96/05/12"}, {21, "12:34:56"}, {32, "ABC12345"}});

  return {
      {"P1 two members", chat_two, Sjis("ABC12345ハンドル一号"), kStay, Sjis("ハンドル一号"),
       {Entry("012", "ABC12345", "ハンドル一号", kNoDate, kNoTime, "PCV OLT"),
        Entry("034", "XYZ98765", "ﾊﾝﾄﾞﾙ二号", kNoDate, kNoTime, "PCV OLT")}},
      {"P1 first handle blank drops the line", chat_two_blank_first, "ABC12345", kStay, "", {}},
      {"P2 one member", chat_one, Sjis("ABC12345ハンドル"), kStay, Sjis("ハンドル"),
       {Entry("012", "ABC12345", "ハンドル", kNoDate, kNoTime, "PCV OLT")}},
      {"P3 circle member", circle, Sjis("ABC12345サークル会員"), kStay, Sjis("サークル会員"),
       {Entry("", "ABC12345", "サークル会員", "1996-05-12", kNoTime, "PCV ｻｰｸﾙ/ｸﾗﾌﾞ")}},
      {"P3 no valid date", circle_bad_date, Sjis("ABC12345会員"), kStay, Sjis("会員"),
       {Entry("", "ABC12345", "会員", kNoDate, kNoTime, "PCV ｻｰｸﾙ/ｸﾗﾌﾞ")}},
      {"P4 board name", board_name, board_name, kIdOnly, board_name, {}},
      {"P5 board title", title, "QWE11111", kIdOnly, title,
       {Entry("", "QWE11111", "", "1996-05-12", "12:34:00", "PCV")}},
      {"P6 mail date line", mail_date, mail_date, kIdOnly, mail_date, {}},
      {"P7 sender", sender, Sjis("ABC12345ハンドル"), kStay, Sjis("ハンドル"),
       {Entry("", "ABC12345", "ハンドル", kNoDate, kNoTime, "PCV メール")}},
      {"P8 address without a gateway mail", from, from, kStay, from, {}},
      {"P9 dashed chat", dashed, Sjis("ABC12345ハンドル"), kStay, Sjis("ハンドル"),
       {Entry("034", "ABC12345", "ハンドル", kNoDate, kNoTime, "PCV OLT")}},
      {"P10 indented dashed chat", indented, Sjis("ABC12345ハンドル"), kStay, Sjis("ハンドル"),
       {Entry("034", "ABC12345", "ハンドル", kNoDate, kNoTime, "PCV OLT")}},
      {"P11 bracketed handle", bracketed, bracketed, kIdOnly, Sjis("ﾊﾝﾄﾞﾙ"), {}},
      {"P12 dashed handle", handle_dashed, handle_dashed, kIdOnly, Sjis("ﾊﾝﾄﾞﾙ"), {}},
      {"P13 payment notice", payment, "ABC12345", kIdOnly, payment,
       {Entry("", "ABC12345", "", "1996-05-12", "12:34:56", "PCV SW送金")}},
  };
}

class PcVanRules : public CaptureFixture {};

TEST_F(PcVanRules, EachLayoutInEveryMode) { CheckRuleCases(*this, PcVanCases()); }

TEST_F(PcVanRules, TitlePasteTakesTheHandleFromTheFollowingLineWithHpVan) {
  app.options.HpVan = 1;
  // The handle stands at column 41 of the line after the title; the text in front of it and the
  // third line must not get into the result.
  const std::string text =
      At({{1, "★タイトル ("}, {13, "QWE11111"}, {21, ")  96/05/12  12:34"}}) + "\r\n" +
      At({{1, "本文"}, {41, "署名ハンドル"}}) + "\r\n" + Sjis("次の行");
  EXPECT_EQ(Paste(call_mode::kPasteId, text), std::make_pair(Sjis("QWE11111署名ハンドル"), kStay));
  app.options.HpVan = 0;
  // With the option off the same text yields the ID alone. The std::string is spelled out because
  // a bare literal would make a pair holding a const char*, a different type from the pair built
  // with Sjis above.
  EXPECT_EQ(Paste(call_mode::kPasteId, text), std::make_pair(std::string("QWE11111"), kIdOnly));
}

TEST_F(PcVanRules, BoardNameLineWinsOverTheMailDateShape) {
  // "#" with "/" in the first ten columns is a board name even with a mail date's shape.
  const std::string line = At({{1, "#B/"}, {19, "96/05/12"}, {31, "12:34:56"}});
  Feed(call_mode::kFileAll, {line});
  // Columns 2 to 23 hold "B/", fifteen blanks and "96/05", so the stored text breaks off inside
  // the date.
  EXPECT_EQ(app.capture.PendingText, text::Trim(text::Columns(line, 2, 23)));
}

}  // namespace
}  // namespace vorn::capture::testing
