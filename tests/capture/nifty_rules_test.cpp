// The NIFTY-Serve layouts, one sample line each, with the results of both paste modes and of
// a capture.
#include "capture/rule_io.h"
#include "capture/rule_case.h"

namespace vorn::capture::testing {
namespace {

using vorn::testing::Sjis;

// Expected when the ID paste leaves CallMode as it was. This does not mean that a handle was
// found: the job lines N7 to N9 yield only ABC12345 and still stay.
constexpr int kStay = call_mode::kPasteId;
// Expected when the ID paste switches the mode, either for an ID without a handle (N10) or for a
// header returned whole (N1, N2, N5).
constexpr int kIdOnly = call_mode::kPasteIdOnly;

std::vector<RuleCase> NiftyCases() {
  const std::string dashed_header = Sjis("- MES(01) テストフォーラム -------------------");
  const std::string room_header = At({{1, "－会議室"}, {9, "01"}, {13, "テスト会議室"}, {35, "発言数 10 未読 2"}});
  // Opens like the room header but has no room number or message count; it comes back whole too,
  // yet leaves the mode alone.
  const std::string room_other = Sjis("－会議室の一覧");
  const std::string list_line = At({{1, "    1/"}, {7, "00012"}, {13, "ABC12345"}, {23, "フォーラム太郎"}});
  // The part up to the slash is 4 columns wide instead of 6, so the ID moves from column 13 to 11
  // and the handle from 23 to 21.
  const std::string list_short = At({{1, "  1/"}, {5, "001"}, {11, "ABC12345"}, {21, "フォーラム花子"}});
  const std::string message_header = Sjis("(01)   96/05/12 12:34");
  const std::string conference = At({{2, "012"}, {6, "CH01"}, {12, "ABC12345"}, {21, "会議ハンドル"}});
  // Columns count cp932 bytes and a full-width digit takes two, so the bracketed ID starts at 27,
  // 25 or 23 for three, two or one digits. The captured number is right-aligned in three places:
  // "１２" gives " 12" and "５" gives "  5".
  const std::string job3 = At({{1, "－ JOB番号"}, {11, "１２３"}, {27, "(ABC12345)"}});
  const std::string job2 = At({{1, "－ JOB番号"}, {11, "１２"}, {25, "(ABC12345)"}});
  const std::string job1 = At({{1, "－ JOB番号"}, {11, "５"}, {23, "(ABC12345)"}});
  // The line has only month and day, so the captured date keeps a blank year, and the 12:34 at
  // column 23 is not listed as a time. The handle stays empty because it stands on the next line.
  const std::string bulletin = At({{1, "001"}, {7, "NIF00001"}, {17, "05/12"}, {23, "12:34"}, {31, "タイトル"}});
  const std::string bulletin_handle = At({{7, "掲示板ハンドル"}, {25, "検索キー："}});
  const std::string mail = At({{1, "  1"}, {5, "メールハンドル"}, {23, "ABC12345"}, {32, "件名"}, {41, "96/05/12"}, {50, "12:34"}});
  // The paste takes eight columns from 23, which gives PCV>XYZ9, prefix included. A capture drops
  // the prefix and lists XYZ98765, with "MHS from PCVAN" in place of the handle.
  const std::string mail_pcvan = At({{1, "  1"}, {5, "転送"}, {23, "PCV>XYZ98765"}, {41, "96/05/12"}, {50, "12:34"}});
  // The 1996 at column 7 does not reach the entry: its date comes from the 05/12 in front, with a
  // blank year.
  const std::string mail2 = At({{1, "05/12"}, {7, "1996/05"}, {15, "12:34"}, {23, "ABC12345"}, {37, "メール二郎"}});
  const std::string mail3 = At({{1, "05/12"}, {9, "ABC12345"}, {19, "メール三郎"}});
  const std::string home = At({{1, "00001"}, {6, "[96/05/12 12:34]"}, {24, "ABC12345"}, {38, "ホームページ来訪者"}});
  const std::string home_plain = At({{1, "ABC12345"}, {13, "96/05/12"}, {22, "12:34:56"}, {31, "xx"}});
  const std::string payment = At({{1, "05/12 12:34:56"}, {24, "0"}, {27, "ABC12345"}, {37, "送金者ハンドル"}, {56, "1234-5678-90"}});

  return {
      {"N1 dashed forum header", dashed_header, dashed_header, kIdOnly, dashed_header, {}},
      {"N2 room header", room_header, room_header, kIdOnly, room_header, {}},
      {"N2 other room line", room_other, room_other, kStay, room_other, {}},
      {"N3 list line", list_line, Sjis("ABC12345フォーラム太郎"), kStay, Sjis("フォーラム太郎"), {}},
      {"N4 list line, short number", list_short, Sjis("ABC12345フォーラム花子"), kStay,
       Sjis("フォーラム花子"), {}},
      {"N5 message header alone", message_header, message_header, kIdOnly, message_header, {}},
      {"N6 conference", conference, Sjis("ABC12345会議ハンドル"), kStay, Sjis("会議ハンドル"),
       {Entry("012", "ABC12345", "会議ハンドル", kNoDate, kNoTime, "NIF CB/RT")}},
      {"N7 job, three digits", job3, "ABC12345", kStay, job3,
       {Entry("123", "ABC12345", "", kNoDate, kNoTime, "NIF CB/RT")}},
      {"N8 job, two digits", job2, "ABC12345", kStay, job2,
       {Entry(" 12", "ABC12345", "", kNoDate, kNoTime, "NIF CB/RT")}},
      {"N9 job, one digit", job1, "ABC12345", kStay, job1,
       {Entry("  5", "ABC12345", "", kNoDate, kNoTime, "NIF CB/RT")}},
      {"N10 bulletin entry", bulletin, "NIF00001", kIdOnly, bulletin,
       {Entry("", "NIF00001", "", "    -05-12", kNoTime, "NIF 掲示板")}},
      {"N11 handle line with nothing before", bulletin_handle, bulletin_handle, kStay,
       bulletin_handle, {}},
      {"N12 mail list", mail, Sjis("ABC12345メールハンドル"), kStay, Sjis("メールハンドル"),
       {Entry("", "ABC12345", "メールハンドル", "1996-05-12", "12:34:00", "NIF メール")}},
      {"N12 mail from PC-VAN", mail_pcvan, Sjis("PCV>XYZ9転送"), kStay, Sjis("転送"),
       {Entry("", "XYZ98765", "MHS from PCVAN", "1996-05-12", "12:34:00", "NIF メール")}},
      {"N13 mail list, second layout", mail2, Sjis("ABC12345メール二郎"), kStay, Sjis("メール二郎"),
       {Entry("", "ABC12345", "メール二郎", "    -05-12", "12:34:00", "NIF メール")}},
      {"N14 mail list, third layout", mail3, Sjis("ABC12345メール三郎"), kStay, Sjis("メール三郎"),
       {Entry("", "ABC12345", "メール三郎", "    -05-12", kNoTime, "NIF メール")}},
      {"N15 home page, HP/VAN off", home, "ABC12345", kIdOnly, home,
       {Entry("", "ABC12345", "", "1996-05-12", "12:34:00", "NIF ＨＰ")}},
      {"N16 home page without handle", home_plain, "ABC12345", kIdOnly, home_plain,
       {Entry("", "ABC12345", "", "1996-05-12", "12:34:56", "NIF ＨＰ")}},
      {"N17 software payment", payment, Sjis("ABC12345送金者ハンドル"), kStay,
       Sjis("送金者ハンドル"),
       {Entry("", "ABC12345", "送金者ハンドル", "    -05-12", "12:34:56", "NIF SW 1234-5678-90")}},
  };
}

class NiftyRules : public CaptureFixture {};

TEST_F(NiftyRules, EachLayoutInEveryMode) { CheckRuleCases(*this, NiftyCases()); }

TEST_F(NiftyRules, HomePageHandleWithHpVan) {
  app.options.HpVan = 1;
  // Of the text from column 38 only the part after the space becomes the handle. In N15, with the
  // option off, the same layout gives the ID alone.
  const std::string home = At({{1, "00001"}, {6, "[96/05/12 12:34]"}, {24, "ABC12345"},
                               {38, "前置きの文章 ホームページ来訪者"}});
  EXPECT_EQ(Paste(call_mode::kPasteId, home), std::make_pair(Sjis("ABC12345ホームページ来訪者"), kStay));
  Feed(call_mode::kFileAll, {home});
  EXPECT_EQ(CaptureLines(),
            std::vector{NotInLedger(Entry("", "ABC12345", "ホームページ来訪者", "1996-05-12",
                                          "12:34:00", "NIF ＨＰ"))});
}

TEST_F(NiftyRules, BulletinPasteTakesTheHandleFromTheFollowingLine) {
  // N10 pastes the entry line alone and gets no handle; here the line after the CRLF supplies it,
  // so the mode stays.
  const std::string text = At({{1, "001"}, {7, "NIF00001"}, {17, "05/12"}, {31, "題"}}) + "\r\n" +
                           At({{7, "掲示板ハンドル"}, {25, "検索キー："}}) + "\r\n";
  EXPECT_EQ(Paste(call_mode::kPasteId, text), std::make_pair(Sjis("NIF00001掲示板ハンドル"), kStay));
}

TEST_F(NiftyRules, FullWidthDigitsBecomeANumber) {
  EXPECT_EQ(FullWidthDigitsToNumber(Sjis("１２３")), "123");
  EXPECT_EQ(FullWidthDigitsToNumber(Sjis("５")), "  5");
  // The full-width space between the digits is skipped and the trailing x adds nothing. Input
  // without a full-width digit gives an empty string, not three blanks.
  EXPECT_EQ(FullWidthDigitsToNumber(Sjis("４　２x")), " 42");
  EXPECT_EQ(FullWidthDigitsToNumber(Sjis("ａ")), "");
}

}  // namespace
}  // namespace vorn::capture::testing
