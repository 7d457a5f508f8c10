// The common acceptance path: the checks, the mode-2 merge, the ledger comparison and the
// online options.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include "capture/acceptance.h"
#include "capture/capture_fixture.h"
#include "ledger/id_record.h"
#include "text/cp932.h"

namespace vorn::capture::testing {
namespace {

using vorn::testing::ReadBytes;
using vorn::testing::Sjis;
using vorn::testing::WriteBytes;

// A conference line (N6): the simplest layout with number, ID and handle.
std::string ConferenceLine(std::string_view id, std::string_view handle = "") {
  // The number has columns 2 to 4, the ID starts at 12 and the handle at 21, so an ID of eight
  // bytes leaves one blank before the handle. Without a handle the line simply carries nothing
  // there.
  return At({{2, "012"}, {6, "CH01"}, {12, id}, {21, handle}});
}
std::string ConferenceEntry(std::string_view id, std::string_view handle = "") {
  // The line has no date or time of its own, so the expected entry takes the placeholders for
  // both. The label names the layout that was recognised.
  return Entry("012", id, handle, kNoDate, kNoTime, "NIF CB/RT");
}
// A mail line (N13): its own date and time.
std::string MailLine(std::string_view id, std::string_view handle, std::string_view mm_dd) {
  // Only the month and day in front and the time reach the entry. The 1996 further on is not taken
  // as its year: 05/12 becomes a date with four blanks for the year, then -05-12.
  return At({{1, mm_dd}, {7, "1996/05"}, {15, "12:34"}, {23, id}, {37, handle}});
}

class Acceptance : public CaptureFixture {};

TEST_F(Acceptance, RefusesBadIds) {
  // The line numbered JOB has a faultless ID and is refused for its number alone; the others are
  // refused for a byte or character in the ID. The literals with a control byte are split because
  // a hex escape would otherwise swallow the digits or the letters B to D after it.
  Feed(call_mode::kFileAll,
       {ConferenceLine("AB CD12", "blank inside"), ConferenceLine("ＡＢ1234", "double-byte"),
        ConferenceLine("AB　1234", "full-width blank"),
        At({{2, "JOB"}, {6, "CH01"}, {12, "ABC12345"}, {21, "job number"}}),
        // Eight bytes, the width most IDs fill, with one bad byte anywhere.
        ConferenceLine("ABC D123", "blank"), ConferenceLine("ABCD\x7f" "123", "delete"),
        ConferenceLine("A\x01" "BCD123", "control"), ConferenceLine("ABCDEFG\x1f", "last")});
  EXPECT_TRUE(CaptureLines().empty());
  // The first and last printable bytes are plain.
  Feed(call_mode::kFileAll, {ConferenceLine("!ABCDEF~", "edges")});
  // These are the bytes 0x21 and 0x7E. Their neighbours, the blank 0x20 and the delete 0x7F, are
  // refused above, so the limits are tested from both sides.
  EXPECT_EQ(CaptureLines(), std::vector{NotInLedger(ConferenceEntry("!ABCDEF~", "edges"))});
}

// Half-width katakana are single bytes: an ID of them has no double-byte character.
TEST_F(Acceptance, TakesAnIdOfHalfWidthKana) {
  // In cp932 this ID is eight bytes, three of katakana and five digits, and so fills the ID's
  // columns exactly.
  Feed(call_mode::kFileAll, {ConferenceLine("ｱｲｳ12345", "kana")});
  EXPECT_EQ(CaptureLines(), std::vector{NotInLedger(ConferenceEntry(Sjis("ｱｲｳ12345"), "kana"))});
}

TEST_F(Acceptance, MergeListsAnIdOnceAndFillsAMissingHandle) {
  // The first line lists the ID without a handle, the second supplies one, and the third finds a
  // handle there and changes nothing. Only the handle is filled in: the date stays that of the
  // first line, 05-12, and does not become 06-01.
  Feed(call_mode::kFileMerge,
       {MailLine("ABC12345", "", "05/12"), MailLine("ABC12345", "後の名前", "06/01"),
        MailLine("ABC12345", "三度目", "07/01")});
  EXPECT_EQ(CaptureLines(),
            std::vector{NotInLedger(Entry("", "ABC12345", "後の名前", "    -05-12", "12:34:00",
                                          "NIF メール"))});
}

// A parse reads its mode from its argument: the mode word the main window keeps for its
// pastes is neither read nor changed by a read.
TEST_F(Acceptance, TheParseModeIsTheParsesArgumentNotTheModeWord) {
  for (const int word : {call_mode::kPasteId, call_mode::kPasteHandle, call_mode::kFileMerge}) {
    // The list is emptied for each word, so two entries are expected every time. With the merge
    // word the second parse would add none if the word were read, which makes that round the
    // telling one.
    capture_list.Clear();
    app.capture.CallMode = static_cast<std::int16_t>(word);
    const std::string line = ConferenceLine("ABC12345", "一");
    ParseCaptureLine(ctx, ParseMode::All, line);
    ParseCaptureLine(ctx, ParseMode::All, line);
    EXPECT_EQ(CaptureLines(), std::vector(2, NotInLedger(ConferenceEntry("ABC12345", "一")))) << word;
    EXPECT_EQ(app.capture.CallMode, word);
  }
}

TEST_F(Acceptance, AllModeListsEverySighting) {
  Feed(call_mode::kFileAll, {ConferenceLine("ABC12345", "一"), ConferenceLine("ABC12345", "二")});
  EXPECT_EQ(CaptureLines().size(), 2u);
}

TEST_F(Acceptance, MergeOfAChatLineStillTakesItsSecondMember) {
  // The second member's fields lie 39 columns to the right of the first's: its ID is at 40 instead
  // of 1, its number at 53 instead of 14 and its handle at 57 instead of 18.
  const std::string chat =
      At({{1, "ABC12345"}, {9, " [ch"}, {14, "012"}, {17, ":"}, {18, "ハンドル一号"},
          {31, "【漢字】"}, {40, "XYZ98765"}, {48, " [ch"}, {52, ":"}, {53, "034"}, {56, ":"},
          {57, "二号"}});
  Feed(call_mode::kFileMerge, {ConferenceLine("ABC12345"), chat});
  // The first member is already listed by the conference line, so it only gives its handle to that
  // entry, which keeps its own label. That merge must not end the handling of the line, or the
  // second member would be lost.
  EXPECT_EQ(CaptureLines(),
            (std::vector{NotInLedger(Entry("012", "ABC12345", "ハンドル一号", kNoDate, kNoTime,
                                           "NIF CB/RT")),
                         NotInLedger(Entry("034", "XYZ98765", "二号", kNoDate, kNoTime, "PCV OLT"))}));
}

TEST_F(Acceptance, KnownIdTakesTheRecordHandleWhenItHasNone) {
  AddRecord("ABC12345", "登録名", "メモ");
  // The ledger's handle is only a substitute: a handle in the log wins over it. Neither entry
  // carries the mark of a new ID.
  Feed(call_mode::kFileAll, {ConferenceLine("ABC12345"), ConferenceLine("ABC12345", "ログの名")});
  EXPECT_EQ(CaptureLines(), (std::vector{ConferenceEntry("ABC12345", "登録名"),
                                         ConferenceEntry("ABC12345", "ログの名")}));
}

TEST_F(Acceptance, OnlineKnownIdShowsItsRecordDateAndMemo) {
  AddRecord("ABC12345", "登録名", "メモ", "1995-01-02 03:04:05");
  FeedOnline({ConferenceLine("ABC12345"), ConferenceLine("ABC12345", "ログの名")});
  // For a known ID the record's date and memo take the places of the log's date and label. The
  // memo is padded to 26 bytes, counted in cp932: メモ takes four, so 22 blanks follow. Counting its
  // UTF-8 bytes would give too few.
  EXPECT_EQ(OnlineLines(),
            (std::vector{At({{4, "012"}, {8, "ABC12345"}, {17, "登録名"}, {38, "1995-01-02 03:04:05"}, {58, "メモ"}}) +
                             std::string(26 - Sjis("メモ").size(), ' '),
                         At({{4, "012"}, {8, "ABC12345"}, {17, "ログの名"}, {38, "1995-01-02 03:04:05"},
                             {58, "メモ"}}) + std::string(26 - Sjis("メモ").size(), ' ')}));
}

TEST_F(Acceptance, OnlineNewIdsAreShortUnlessNotesAreWritten) {
  FeedOnline({ConferenceLine("ABC12345", "新人")});
  // The option is switched on between the two feeds, so the first line is listed in the short form
  // and the second with its date, time and label.
  app.options.AutoSaveData = 1;
  FeedOnline({ConferenceLine("XYZ98765", "新人二")});
  EXPECT_EQ(OnlineLines(), (std::vector{Marked("■ ", ConferenceEntry("ABC12345", "新人"), 37),
                                        NotInLedger(ConferenceEntry("XYZ98765", "新人二"))}));
}

TEST_F(Acceptance, ReOnlyDropsNewIds) {
  AddRecord("KNOWN001", "既知", "");
  app.options.ReOnly = 1;
  // The new ID comes first, so the single line that remains cannot just be the first one fed.
  FeedOnline({ConferenceLine("NEW00001", "新人"), ConferenceLine("KNOWN001", "既知")});
  ASSERT_EQ(OnlineLines().size(), 1u);
  EXPECT_EQ(Utf8Id(OnlineLines()[0]), "KNOWN001");
}

TEST_F(Acceptance, AutoSaveRegistersANewIdWithAHandle) {
  app.options.AutoSave = 1;
  // The second ID has no handle and is therefore left unregistered: the ledger ends with one
  // record, and the line is listed in full with the mark of a new ID.
  FeedOnline({ConferenceLine("NEW00001", "新人"), ConferenceLine("NOHANDLE")});
  ASSERT_EQ(app.ledger.RecordCount(), 1);
  // Records are numbered from 1. The label becomes the memo and the fixture's clock gives the
  // date, because a conference line has none. The file must hold exactly this one record.
  EXPECT_EQ(app.ledger.Record(1), ledger::IdRecord::Make("NEW00001", Sjis("新人"), "NIF CB/RT", "0",
                                                         "1997-03-04 05:06:07"));
  EXPECT_EQ(ReadBytes(app.ledger.DataFilePath()), app.ledger.Record(1).ToBytes());
  EXPECT_EQ(OnlineLines(), (std::vector{Marked("▼ ", ConferenceEntry("NEW00001", "新人"), 37),
                                        NotInLedger(ConferenceEntry("NOHANDLE"))}));
}

TEST_F(Acceptance, AutoSaveWithNotesRegistersAndWritesTheFirstNote) {
  app.options.AutoSave = 1;
  app.options.AutoSaveData = 1;
  FeedOnline({ConferenceLine("NEW00001", "新人")});
  EXPECT_EQ(app.ledger.RecordCount(), 1);
  EXPECT_EQ(OnlineLines(), std::vector{Marked("▼ ", ConferenceEntry("NEW00001", "新人"), 37)});
  const auto detail = app.ledger.DetailFilePath("NEW00001");
  ASSERT_TRUE(detail);
  // A note is the date and time, three blanks, the handle padded to 20 bytes, three blanks, the
  // label and CR LF. 新人 is four bytes in cp932, so 16 blanks fill its field.
  EXPECT_EQ(ReadBytes(*detail), "1997-03-04 05:06:07   " + Sjis("新人") +
                                    std::string(20 - Sjis("新人").size(), ' ') +
                                    "   NIF CB/RT\r\n");
  // The note kept for writing has to be emptied once it is in the file, so that it cannot be
  // written again for a later ID.
  EXPECT_EQ(app.capture.CaptureNote, "");
}

TEST_F(Acceptance, NotesAppendToTheDetailFileOfKnownIds) {
  AddRecord("KNOWN001", "既知", "メモ");
  app.options.AutoSaveData = 1;
  FeedOnline({ConferenceLine("KNOWN001", "一"), ConferenceLine("KNOWN001", "二")});
  const auto detail = app.ledger.DetailFilePath("KNOWN001");
  ASSERT_TRUE(detail);
  // Each handle here is one character of two bytes, hence the 18 blanks. The second note has to
  // follow the first and not replace it.
  const std::string one = "1997-03-04 05:06:07   " + Sjis("一") + std::string(18, ' ') + "   NIF CB/RT\r\n";
  const std::string two = "1997-03-04 05:06:07   " + Sjis("二") + std::string(18, ' ') + "   NIF CB/RT\r\n";
  EXPECT_EQ(ReadBytes(*detail), one + two);
  EXPECT_EQ(OnlineLines().back(), Marked("   ", ConferenceEntry("KNOWN001", "二"), 37));
}

TEST_F(Acceptance, ANoteThatCannotBeWrittenIsReported) {
  AddRecord("KNOWN001", "既知", "メモ");
  app.options.AutoSaveData = 1;
  const auto detail = app.ledger.DetailFilePath("KNOWN001");
  ASSERT_TRUE(detail);
  WriteBytes(dir / "passwd", "root:x:0:0\n");
  struct Case {
    std::function<void()> make;  // what stands where the detail file belongs
    std::string reason;
  };
  // Three things that are not a plain file stand in its place in turn. Following the symbolic link
  // would append to the file it points to, and opening a FIFO for writing without a reader can
  // block, so both have to be refused before anything is written.
  const Case cases[] = {
      {[&] { std::filesystem::create_directory(*detail); }, std::strerror(EISDIR)},
      {[&] { std::filesystem::create_symlink(dir / "passwd", *detail); }, std::strerror(ELOOP)},
      {[&] { ::mkfifo(detail->c_str(), 0600); }, "Not a regular file"},
  };
  for (const Case& c : cases) {
    // This clears away what the previous case made; on the first round there is nothing to remove
    // and that is no error. For the symbolic link only the link goes, not its target.
    std::filesystem::remove(*detail);
    c.make();
    prompter.Clear();
    FeedOnline({ConferenceLine("KNOWN001", "一")});
    EXPECT_EQ(prompter.MessageTexts(),
              std::vector<std::string>{"詳細データ 1 件を書き込めませんでした。\n" + detail->string() + "\n" +
                                       c.reason});
  }
  // The link's target is unchanged, and the FIFO of the last case is still there, so a refused
  // object is not replaced by a new file either.
  EXPECT_EQ(ReadBytes(dir / "passwd"), "root:x:0:0\n");
  EXPECT_TRUE(std::filesystem::is_fifo(*detail));
}

TEST_F(Acceptance, NoNoteForAnIdWhoseDetailFileWouldLeaveTheFolder) {
  AddRecord("../evil", "", "");
  app.options.AutoSaveData = 1;
  FeedOnline({ConferenceLine("../evil", "悪い")});
  // An ID may hold characters that mean something in a path. Taken as a file name, this one would
  // lead to the parent of the detail folder, so no note is written at all. The line itself is
  // still listed as that of a known ID.
  EXPECT_FALSE(std::filesystem::exists(dir / "evil.TXT"));
  EXPECT_FALSE(std::filesystem::exists(dir / "../evil.TXT"));
  EXPECT_TRUE(std::filesystem::is_empty(app.ledger.DetailFolder()));
  EXPECT_EQ(OnlineLines(), std::vector{Marked("   ", ConferenceEntry("../evil", "悪い"), 37)});
}

TEST_F(Acceptance, OnlineListKeepsTheLatestFiveHundredLines) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 501; ++i) {
    // The number is padded to six digits, so each ID has eight bytes and no two are equal. With
    // 501 lines for 500 places exactly one has to go, and it is the oldest, ID000001.
    char id[16];
    std::snprintf(id, sizeof id, "ID%06d", i);
    lines.push_back(ConferenceLine(id, "x"));
  }
  FeedOnline(lines);
  ASSERT_EQ(OnlineLines().size(), 500u);
  EXPECT_EQ(Utf8Id(OnlineLines().front()), "ID000002");
  EXPECT_EQ(Utf8Id(OnlineLines().back()), "ID000501");
}

TEST_F(Acceptance, AutoSaveStopsOnceAtAFullLedger) {
  std::string records;
  // The records are written as a data file and loaded from it, so the ledger is already at its
  // limit when the first new ID arrives.
  for (int i = 0; i < ledger::kMaxRecords; ++i) {
    records += ledger::IdRecord::Make("F" + std::to_string(i), "", "", "0", "1995-01-02 03:04:05").ToBytes();
  }
  WriteBytes(app.ledger.DataFilePath(), records);
  ASSERT_EQ(app.ledger.Open(prompter, platform::NoUiHooks()), ledger::LoadResult::Loaded);
  app.options.AutoSave = 1;
  int switched_off = 0;
  // The callback counts how often the switch-off is announced. Two new IDs arrive, but the first
  // failure turns the option off, so the second tries nothing and there is one message and one
  // call.
  ctx.auto_save_switched_off = [&switched_off] { ++switched_off; };
  FeedOnline({ConferenceLine("NEW00001", "新人"), ConferenceLine("NEW00002", "新人二")});
  EXPECT_EQ(app.ledger.RecordCount(), ledger::kMaxRecords);
  EXPECT_EQ(prompter.MessageTexts(),
            std::vector<std::string>{"vorn.dat のデータ数が上限に達しています。\n"
                                     "別のデータファイルを作成して、そちらでご利用ください。"});
  EXPECT_EQ(prompter.boxes().front().icon, platform::Icon::Warning);
  EXPECT_EQ(app.options.AutoSave, 0);
  // The stored setting is changed along with the one in memory, so the option stays off at the
  // next start.
  EXPECT_EQ(app.settings.Read(ledger::keys::AutoSave), 0);
  EXPECT_EQ(switched_off, 1);
  EXPECT_EQ(OnlineLines().front(), Marked("■ ", ConferenceEntry("NEW00001", "新人"), 37));
}

TEST_F(Acceptance, TerminalLinesAreIgnoredWhileTheOnlineListIsClosed) {
  online_open = false;
  text::IncomingEncoding connection;
  OnTerminalLine(ctx, ConferenceLine("ABC12345", "x"), connection);
  EXPECT_TRUE(OnlineLines().empty());
}

TEST_F(Acceptance, TerminalLineLosesOneLeadingLfAndMayBeUtf8) {
  online_open = true;
  text::IncomingEncoding connection;
  // The line feed belongs to the end of the line before and has to go first: left in place, it
  // would shift every column by one. The text is compared in cp932, whatever encoding it arrived
  // in.
  OnTerminalLine(ctx, "\n" + text::Cp932ToUtf8(ConferenceLine("ABC12345", "会議の名")), connection);
  EXPECT_EQ(OnlineLines(), std::vector{Marked("■ ", ConferenceEntry("ABC12345", "会議の名"), 37)});
}

TEST_F(Acceptance, TerminalLinesFollowTheEncodingTheirConnectionSettled) {
  online_open = true;
  const auto utf8 = [](const std::string& cp932) { return text::Cp932ToUtf8(cp932); };
  // "縺Ａ" in cp932 is also valid UTF-8 ("あ`"); "α" in UTF-8 is also valid cp932 ("ﾎｱ").
  const std::string mojibake_prone = text::Cp932ToUtf8("\xE3\x81\x82\x60");
  struct Case {
    const char* what;
    std::vector<std::string> delivered;  // on one connection
    std::string handle;                  // of the last line's entry
  } cases[] = {
      {"half-width katakana alone stay cp932", {ConferenceLine("ABC12345", "ﾅｶ")}, "ﾅｶ"},
      {"after a cp932 line", {ConferenceLine("ABC12345", "会議"),
                              ConferenceLine("XYZ98765", mojibake_prone)}, mojibake_prone},
      {"after a UTF-8 line", {utf8(ConferenceLine("ABC12345", "会議")),
                              utf8(ConferenceLine("XYZ98765", "α"))}, "α"},
      {"ASCII settles nothing", {ConferenceLine("ABC12345", "x"),
                                 utf8(ConferenceLine("XYZ98765", "会議"))}, "会議"},
  };
  for (const Case& c : cases) {
    online_list.Clear();
    // The connection remembers the encoding it settled on, so each case needs a new one; a shared
    // one would carry the choice of the case before.
    text::IncomingEncoding connection;
    for (const std::string& line : c.delivered) OnTerminalLine(ctx, line, connection);
    const std::string id = c.delivered.size() == 1 ? "ABC12345" : "XYZ98765";
    EXPECT_EQ(OnlineLines().back(), Marked("■ ", ConferenceEntry(id, c.handle), 37)) << c.what;
  }
}

TEST_F(Acceptance, ALineFeedAloneIsAnEmptyLineForTheParser) {
  // The parser's line as it stands when events run, just before the parse.
  struct SeenLine final : platform::UiHooks {
    explicit SeenLine(const CaptureState& s) : state(s) {}
    // The hook copies the line each time events run, which shows what the parser was given even
    // though an empty line leaves no entry behind.
    void PumpEvents() override { seen.push_back(state.CurrentLine); }
    const CaptureState& state;
    std::vector<std::string> seen;
  } ui(app.capture);
  CaptureContext watched{app.capture, app.ledger,  app.options,  app.settings, prompter,
                         ui,          clock,       capture_list, online_list,  online_open};
  online_open = true;
  // A value that is already there makes the check meaningful: had the line not been set, the hook
  // would have seen this text and not an empty string.
  app.capture.CurrentLine = "before";
  text::IncomingEncoding connection;
  OnTerminalLine(watched, "\n", connection);
  EXPECT_EQ(ui.seen, std::vector<std::string>{""});
  EXPECT_TRUE(OnlineLines().empty());
}

}  // namespace
}  // namespace vorn::capture::testing

namespace vorn::capture::testing {
namespace {

// Two folders and parsers side by side.
struct Twin final : CaptureFixture {
  // The fixture is a test class and needs a body before objects of it can be made. They are built
  // here as plain objects, so the test framework does not call SetUp on them; what they need has
  // to be ready after construction.
  void TestBody() override {}
};

// The entry of `fields` taken from its fields and, in a twin, as its built line, after the
// same entries of `listed`: every outcome (refusal, merge, handle filled, the bulletin's
// pending handle, the listed lines) must be the same. True when the entry left the bulletin's
// handle pending.
bool ExpectFieldsTakenAsTheBuiltLine(ParseMode mode, const std::vector<EntryFields>& listed,
                                     const EntryFields& fields, EntryChecks checks) {
  Twin by_fields;
  Twin by_line;
  std::string buffer;
  for (Twin* f : {&by_fields, &by_line}) {
    // Both twins get the same earlier entries in the same way, so a later difference can only come
    // from how the entry under test was given.
    for (const EntryFields& earlier : listed) AcceptEntry(f->ctx, mode, earlier, buffer);
  }
  const capture::Acceptance from_fields = AcceptEntry(by_fields.ctx, mode, fields, buffer, checks);
  std::string line = BuildCaptureLine(fields.number, fields.id, fields.handle, fields.date,
                                      fields.time, fields.label);
  const capture::Acceptance from_line = AcceptEntry(by_line.ctx, mode, line, checks);
  EXPECT_EQ(from_fields, from_line);
  EXPECT_EQ(by_fields.CaptureLines(), by_line.CaptureLines());
  EXPECT_EQ(by_fields.app.capture.PendingText, by_line.app.capture.PendingText);
  EXPECT_EQ(by_fields.app.capture.BulletinHandlePending, by_line.app.capture.BulletinHandlePending);
  // The value of one twin is enough, since the check above reports a failure when the two differ.
  return by_line.app.capture.BulletinHandlePending == 1;
}

const EntryFields kListed{.id = "ABC12345", .label = "NIF CB/RT"};
// One byte shorter than the other listed ID, for the cases where an ID loses its end or starts
// with a blank.
const EntryFields kListedShort{.id = "ABC1234", .label = "NIF CB/RT"};

// An entry given as its fields is checked on its fields, and in mode 2 merged without building
// its line when its ID is listed: also where the line cuts a field or the checks refuse, the
// outcome is that of the built line, in every mode and whether or not the ID is listed.
TEST(AcceptFields, MergeFromTheFieldsAsFromTheBuiltLine) {
  // The line gives the number 3 bytes, the ID 8 and the handle 20. So JOBS becomes the refused
  // JOB, ABC12345X becomes the listed ABC12345, and a handle of 19 bytes before a double-byte
  // character is cut after that character's first byte. The fields have to be judged as they look
  // after such cuts.
  struct Case {
    const char* what;
    std::string number, id, handle;
    EntryChecks checks = EntryChecks::Standard;
  } cases[] = {
      {"a listed ID with a handle", "", "ABC12345", Sjis("後の名前")},
      {"a listed ID without one", "", "ABC12345", ""},
      {"an ID cut to the listed one", "", "ABC12345X", "cut"},
      {"an ID cut inside a character", "", "ABC1234" + Sjis("ア"), "half"},
      {"a job number", "JOB", "ABC12345", "job"},
      {"a job number cut", "JOBS", "ABC12345", "job"},
      {"almost a job number", "JO", "ABC12345", "job"},
      {"a blank first column", "", " ABC1234", "blank"},
      {"an empty ID", "", "", "empty"},
      {"a double-byte ID", "", Sjis("ＡＢ") + "1234", "wide"},
      {"a first chat member without a handle", "", "ABC12345", "", EntryChecks::ChatFirstMember},
      {"a first chat member with one", "", "ABC12345", "chat", EntryChecks::ChatFirstMember},
      {"a handle naming the bulletin", "", "ABC12345", Sjis("NIF 掲示板")},
      {"a handle cut inside a character", "", "ABC12345", "1234567890123456789" + Sjis("名前")},
      {"a handle blank once cut", "", "ABC12345", std::string(19, ' ') + Sjis("名前")},
      {"a new ID", "", "NEW12345", "new"},
      {"a new ID without a handle", "", "NEW1", ""},
  };
  for (const Case& c : cases) {
    // The fields refer to the strings of the case, which outlive both rounds. Each call below
    // builds new twins, so nothing carries over from one mode to the other.
    const EntryFields fields{.number = c.number, .id = c.id, .handle = c.handle,
                             .date = kNoDate, .time = kNoTime, .label = "NIF CB/RT"};
    for (const ParseMode mode : {ParseMode::Merge, ParseMode::All}) {
      SCOPED_TRACE(std::string(c.what) + (mode == ParseMode::Merge ? " in mode 2" : " in mode 3"));
      ExpectFieldsTakenAsTheBuiltLine(mode, {kListed, kListedShort}, fields, c.checks);
    }
  }
}

// Only the built line tells a bulletin entry, whose merge leaves its ID for the handle line
// after it: the bulletin's name wherever it lies in the fields of a listed ID, also across two
// of them, is found as the line finds it; a lookalike, or the name split by a character, is not.
TEST(AcceptFields, TheBulletinIsToldFromTheFieldsAsFromTheBuiltLine) {
  // Ten bytes in cp932: four for NIF and the blank, and two for each of the three characters.
  const std::string name = Sjis("NIF 掲示板");
  struct Case {
    std::string what;
    EntryFields fields;
    bool bulletin;
  };
  std::vector<Case> cases;
  const auto add = [&cases](std::string what, EntryFields f, bool bulletin = true) {
    // Each entry gets the listed ID, because the pending handle arises only when an entry is
    // merged into one already listed.
    f.id = "ABC12345";
    cases.push_back({std::move(what), f, bulletin});
  };
  std::vector<std::string> values;  // the fields view these
  // The reserve is needed for correctness: growing the vector would move the strings and leave the
  // views in earlier cases pointing at nothing. The loops add 17 labels and 11 handles, 28 strings
  // in all, well below 64.
  values.reserve(64);
  // The label has 26 bytes in the line, so the ten-byte name fits at offsets 0 to 16. In the
  // handle's 20 bytes it fits at 0 to 10.
  for (size_t at = 0; at + name.size() <= 26; ++at) {
    values.push_back(std::string(at, '-') + name);
    add("the label with the name at byte " + std::to_string(at), {.label = values.back()});
  }
  for (size_t at = 0; at + name.size() <= 20; ++at) {
    values.push_back(std::string(at, '-') + name);
    add("the handle with the name at byte " + std::to_string(at), {.handle = values.back()});
  }
  const std::string tail = Sjis("掲示板");
  // The blank between two columns stands in for the blank in the name. The handle fills its 20
  // bytes and ends in NIF, the line adds its separator, and the date begins with the rest. The
  // time does the same with its eight bytes.
  add("the name across the handle and the date", {.handle = "12345678901234567NIF", .date = tail});
  add("the name across the time and the label", {.time = "12345NIF", .label = tail});
  // Twenty dashes and the name make 30 bytes, of which 26 are kept, so the name loses its last
  // four. In the handle, 14 dashes leave it six of its ten bytes as well.
  const std::string cut_label = std::string(20, '-') + name;
  const std::string cut_handle = std::string(14, '-') + name;
  add("the name in the part of the label the line cuts", {.label = cut_label}, false);
  add("the name in the part of the handle the line cuts", {.handle = cut_handle}, false);
  const std::string apart = Sjis("NIF 掲示 板");
  // 0x81 is the first byte of a double-byte character and takes the N as its second, so the name
  // no longer begins at a character boundary. A plain byte search would still find it.
  const std::string inside = "\x81" + name;
  add("the name's last byte as a character of its own", {.label = "\xC2\xC2\xC2"}, false);
  add("the name with its last character apart", {.label = apart}, false);
  add("the name inside a double-byte character", {.label = inside}, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The return value comes from the twin given the built line, so this confirms the case's own
    // expectation, while the function has already compared the two twins.
    EXPECT_EQ(ExpectFieldsTakenAsTheBuiltLine(ParseMode::Merge, {kListed}, c.fields, EntryChecks::Standard),
              c.bulletin);
  }
}

}  // namespace
}  // namespace vorn::capture::testing
