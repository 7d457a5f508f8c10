// Layouts that span lines: board titles and their handle lines, gateway mail, mail dates,
// forum headers, bulletin-board handle lines.
#include "capture/capture_fixture.h"
#include "text/cp932.h"

namespace vorn::capture::testing {
namespace {

using vorn::testing::Sjis;

// The name after "#PCV/BBS" and the wide space comes back in the label of a board title that
// follows it, as "PCV テスト掲示板".
const std::string kBoardName = Sjis("#PCV/BBS　テスト掲示板");
// Columns count from 1 in cp932 bytes. The star and title take 10 bytes and " (" two more, so the
// ID starts at column 13, fills eight columns and leaves ")" for column 21.
const std::string kTitle = At({{1, "★タイトル ("}, {13, "QWE11111"}, {21, ")  96/05/12  12:34 本文"}});
// The handle stands at column 41, to the right of text that still belongs to the message body. It
// counts as a handle only while a title is waiting for one.
const std::string kTitleHandleLine = At({{1, "これは本文の最後の行です"}, {41, "掲示板ハンドル"}});
const std::string kConference = At({{2, "012"}, {6, "CH01"}, {12, "ABC12345"}, {21, "会議ハンドル"}});

class Sequences : public CaptureFixture {};

// With HpVan off, a title gives its entry without a handle and waits for nothing. The second title
// comes after a conference line and carries the bare "PCV", so the board name no longer applies
// there. A time given as 12:34 is stored with seconds, as 12:34:00.
TEST_F(Sequences, BoardTitleWithoutHpVanIsListedAtOnce) {
  Feed(call_mode::kFileAll, {kBoardName, kTitle, kConference, kTitle});
  EXPECT_EQ(CaptureLines(),
            (std::vector{
                NotInLedger(Entry("", "QWE11111", "", "1996-05-12", "12:34:00", "PCV テスト掲示板")),
                NotInLedger(Entry("012", "ABC12345", "会議ハンドル", kNoDate, kNoTime, "NIF CB/RT")),
                NotInLedger(Entry("", "QWE11111", "", "1996-05-12", "12:34:00", "PCV"))}));
}

// With HpVan on, the title is held back until the next line brings column 41. The conference line
// fed last shows that the wait is over, since it gives its own entry and PendingHeader is empty
// again.
TEST_F(Sequences, BoardTitleWithHpVanTakesItsHandleFromTheNextLine) {
  app.options.HpVan = 1;
  Feed(call_mode::kFileAll, {kBoardName, kTitle, kTitleHandleLine, kConference});
  EXPECT_EQ(CaptureLines(),
            (std::vector{NotInLedger(Entry("", "QWE11111", "掲示板ハンドル", "1996-05-12",
                                           "12:34:00", "PCV テスト掲示板")),
                         NotInLedger(Entry("012", "ABC12345", "会議ハンドル", kNoDate, kNoTime,
                                           "NIF CB/RT"))}));
  EXPECT_EQ(app.capture.PendingHeader, "");
}

// The waiting title lives in app.capture, so it outlasts separate Feed calls. Pasting or reading
// another source in between must neither complete it nor drop it.
TEST_F(Sequences, TitleMarkerWaitsThroughPastesAndSourceReads) {
  app.options.HpVan = 1;
  Feed(call_mode::kFileAll, {kBoardName, kTitle});
  // The paste hands the line back unchanged and reports the ID-only mode.
  EXPECT_EQ(Paste(call_mode::kPasteId, kConference), std::make_pair(kConference, int{call_mode::kPasteIdOnly}));
  // These two lines have the form that normally gives entries, but while the title waits they list
  // nothing, and the pick line takes no memo slot.
  Feed(call_mode::kIdPick, {"ABC12345\tHandle\tm1"});
  Feed(call_mode::kDataFile, {Entry("", "ABC12345", "", kNoDate, kNoTime, "")});
  EXPECT_TRUE(CaptureLines().empty());
  EXPECT_EQ(app.capture.PickCount, 0);
  // The next log line finishes the entry with the ID, date and board name remembered from the
  // first Feed.
  Feed(call_mode::kFileAll, {kTitleHandleLine});
  EXPECT_EQ(CaptureLines(), std::vector{NotInLedger(Entry("", "QWE11111", "掲示板ハンドル",
                                                          "1996-05-12", "12:34:00",
                                                          "PCV テスト掲示板"))});
}

// A gateway sender line names only the gateway's ID, so the entry is held until the "From:" line
// arrives, even in a later Feed call. A plain address becomes the handle beside the gateway's ID.
// An address of the form NIFTY/ABC01234#nifty supplies the ID itself, and the handle becomes "MHS
// from NIFTY".
TEST_F(Sequences, GatewayMailIsCompletedByItsFromLine) {
  const std::string date_line = At({{1, "#"}, {3, "0001"}, {19, "96/05/12"}, {31, "12:34:56"}});
  const std::string gateway = At({{1, "発信者："}, {9, "MHSX4001"}, {23, "ゲートウェイ"}});
  Feed(call_mode::kFileAll, {date_line, gateway});
  EXPECT_TRUE(CaptureLines().empty());
  Feed(call_mode::kFileAll, {Sjis("From: taro#example.jp")});
  // No new date line comes before this second gateway line, yet its entry still carries the date
  // and time of the first one.
  Feed(call_mode::kFileAll, {gateway, Sjis("From: NIFTY/ABC01234#nifty")});
  EXPECT_EQ(CaptureLines(),
            (std::vector{NotInLedger(Entry("", "MHSX4001", "taro#example.jp", "1996-05-12",
                                           "12:34:56", "PCV メール")),
                         NotInLedger(Entry("", "ABC01234", "MHS from NIFTY", "1996-05-12",
                                           "12:34:56", "PCV メール"))}));
  EXPECT_EQ(app.capture.PendingHeader, "");
}

// One date line covers the sender and the receiver of a mail. The receiver line uses it up, so the
// next sender is listed without a date instead of inheriting that of an earlier mail.
TEST_F(Sequences, MailDateServesUntilTheReceiverLine) {
  const std::string date_line = At({{1, "#"}, {3, "0001"}, {19, "96/05/12"}, {31, "12:34:56"}});
  Feed(call_mode::kFileAll,
       {date_line, At({{1, "発信者："}, {9, "AAA00001"}, {23, "送り手"}}),
        At({{1, "受信者："}, {9, "BBB00002"}, {23, "受け手"}}),
        At({{1, "発信者："}, {9, "CCC00003"}, {23, "次の人"}})});
  EXPECT_EQ(CaptureLines(),
            (std::vector{
                NotInLedger(Entry("", "AAA00001", "送り手", "1996-05-12", "12:34:56", "PCV メール")),
                NotInLedger(Entry("", "BBB00002", "受け手", "1996-05-12", "12:34:56", "PCV メール")),
                NotInLedger(Entry("", "CCC00003", "次の人", kNoDate, kNoTime, "PCV メール"))}));
}

// In a file this date line would be remembered for the mail lines after it. Online it must leave
// PendingText empty.
TEST_F(Sequences, MailDateLineIsNotUsedOnline) {
  const std::string date_line = At({{1, "#"}, {3, "0001"}, {19, "96/05/12"}, {31, "12:34:56"}});
  FeedOnline({date_line});
  EXPECT_EQ(app.capture.PendingText, "");
}

// A forum header, then per message a list line and a message header.
struct ForumCase {
  // Shown by SCOPED_TRACE when a case fails.
  std::string name;
  // Already in cp932, like list_line. An empty header stands for a log that begins without one.
  std::string header;
  std::string list_line;
  // Kept as plain text and converted when it is fed. The number in parentheses decides whether the
  // header's room name applies.
  std::string message_header;
  // The expected last field of the entry.
  std::string label;
};

// The list line gives the ID and handle, the message header the date, time and room number. If
// that number matches the forum header, the label is the room name. Otherwise it is built from the
// number, so "(02)" under a header for 01 gives "NIF 02番会議室", and "( 3)" loses its blank.
TEST_F(Sequences, ForumMessagesTakeTheRoomNameAsLabel) {
  const std::string list3 = At({{1, "    1/"}, {7, "00012"}, {13, "ABC12345"}, {23, "フォーラム太郎"}});
  // The ID and handle sit two columns further left than in list3, at 11 and 21 instead of 13 and
  // 23.
  const std::string list4 = At({{1, "  1/"}, {5, "001"}, {11, "ABC12345"}, {21, "フォーラム太郎"}});
  const std::string dashed = At({{1, "- MES(01) テストフォーラム"}, {45, "-"}});
  // The message count normally starts at column 35. In the "count inside the name" case the name
  // takes columns 13 to 20 and the count starts at 22, and it still must not end up in the label.
  const std::string room = At({{1, "－会議室"}, {9, "01"}, {13, "テスト会議室"}, {35, "発言数 10 未読 2"}});
  const std::vector<ForumCase> cases = {
      {"first layout", dashed, list3, "(01)   96/05/12 12:34", "NIF テストフォーラム"},
      {"first layout, other room", dashed, list3, "(02)   96/05/12 12:34", "NIF 02番会議室"},
      {"first layout, name ending in dashes",
       Sjis("- MES(01) テスト -----------------------------"), list3, "(01)   96/05/12 12:34",
       "NIF テスト -----"},
      {"second layout", room, list4, "(01)   96/05/12 12:34", "NIF テスト会議室"},
      {"second layout, other room", room, list4, "( 3)   96/05/12 12:34", "NIF 3番会議室"},
      {"second layout, count inside the name",
       At({{1, "－会議室"}, {9, "01"}, {13, "ラウンジ 発言数 10 未読 2"}}), list4,
       "(01)   96/05/12 12:34", "NIF ラウンジ"},
      {"no header", "", list3, "(01)   96/05/12 12:34", "NIF 01番会議室"},
  };
  for (const ForumCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this reset, the header of one case could name the room of the next, and "no header"
    // would prove nothing.
    app.capture = CaptureState{};
    capture_list.Clear();
    Feed(call_mode::kFileAll, {c.header, c.list_line, Sjis(c.message_header)});
    EXPECT_EQ(CaptureLines(), std::vector{NotInLedger(Entry("", "ABC12345", "フォーラム太郎",
                                                            "1996-05-12", "12:34:00", c.label))});
    // The finished message leaves nothing behind that a later line could pick up.
    EXPECT_EQ(app.capture.PendingText, "");
  }
}

// The date has no year, so the entry shows four blanks in its place, as "    -05-12".
const std::string kBulletin = At({{1, "001"}, {7, "NIF00001"}, {17, "05/12"}, {31, "題"}});
const std::string kBulletinHandle = At({{7, "掲示板ハンドル"}, {25, "検索キー："}});

// The handle arrives one line after the ID, when the entry is already listed, and is filled in
// there. Merging, listing everything and online capture must agree on the result.
TEST_F(Sequences, BulletinHandleCompletesTheEntryInEveryCaptureMode) {
  const std::string done = Entry("", "NIF00001", "掲示板ハンドル", "    -05-12", kNoTime, "NIF 掲示板");
  for (int mode : {call_mode::kFileMerge, call_mode::kFileAll}) {
    SCOPED_TRACE(mode);
    app.capture = CaptureState{};
    capture_list.Clear();
    Feed(mode, {kBulletin, kBulletinHandle});
    EXPECT_EQ(CaptureLines(), std::vector{NotInLedger(done)});
  }
  FeedOnline({kBulletin, kBulletinHandle});
  EXPECT_EQ(OnlineLines(), std::vector{Marked("■ ", done, 37)});
}

// The ID appears twice, with another entry between. Merging keeps one line for it, at its first
// place, and the handle must go to that line and not to the last one in the list.
TEST_F(Sequences, MergedBulletinIdGetsItsHandleOnTheFirstLine) {
  Feed(call_mode::kFileMerge, {kBulletin, kConference, kBulletin, kBulletinHandle});
  EXPECT_EQ(CaptureLines(),
            (std::vector{NotInLedger(Entry("", "NIF00001", "掲示板ハンドル", "    -05-12",
                                           kNoTime, "NIF 掲示板")),
                         NotInLedger(Entry("012", "ABC12345", "会議ハンドル", kNoDate, kNoTime,
                                           "NIF CB/RT"))}));
  EXPECT_EQ(app.capture.BulletinHandlePending, 0);
  EXPECT_EQ(app.capture.PendingText, "");
}

// There is no entry to complete here, so the handle line has to be ignored in file and online
// capture alike.
TEST_F(Sequences, BulletinHandleLineWithAnEmptyListGivesNothing) {
  Feed(call_mode::kFileAll, {kBulletinHandle});
  FeedOnline({kBulletinHandle});
  EXPECT_TRUE(CaptureLines().empty());
  EXPECT_TRUE(OnlineLines().empty());
}

}  // namespace
}  // namespace vorn::capture::testing
