// Reading a capture file: the mode by extension, line ends, encodings, progress, data files,
// and input that must not make the read fall over.
#include <algorithm>
#include <filesystem>
#include <new>
#include <random>

#include "capture/capture_file.h"
#include "capture/capture_fixture.h"
#include "capture/line_splitter.h"
#include "ledger/id_record.h"
#include "text/cp932.h"

namespace vorn::capture::testing {
namespace {

using vorn::testing::Sjis;
using vorn::testing::WriteBytes;

// Columns count from 1, so the handle starts after exactly 20 bytes; the block boundary test below
// relies on that. The result is cp932, and tests that need UTF-8 convert it.
std::string ConferenceLine(std::string_view id, std::string_view handle) {
  return At({{2, "012"}, {6, "CH01"}, {12, id}, {21, handle}});
}
// The list line expected for a `ConferenceLine` whose ID the ledger does not hold. Such a line
// carries no date or time, so both stay blank.
std::string Listed(std::string_view id, std::string_view handle) {
  return NotInLedger(Entry("012", id, handle, kNoDate, kNoTime, "NIF CB/RT"));
}

// Each test writes bytes to a file in the fixture's folder, reads it through the fixture's
// context, and then looks at the list and at the capture state left in `app`.
class CaptureFile : public CaptureFixture {
 public:
  // The default mode keeps every sighting, so repeated IDs stay visible; tests of merging must ask
  // for it. A read that opens its file clears the list first, so a second call within a test
  // starts from an empty one.
  ReadResult Read(std::string_view name, const std::string& bytes, int mode = call_mode::kFileAll) {
    WriteBytes(dir / name, bytes);
    return ReadCaptureFileContents(ctx, dir / name, mode,
                                   [this](int percent) { percents.push_back(percent); });
  }
  // Not cleared by `Read`: a test that reads twice and checks progress has to empty it in between.
  std::vector<int> percents;
};

// The dot is part of the comparison, so a bare "dat" is no data file, and "d.lst.txt" is judged by
// .txt alone.
TEST(CaptureModeForPath, ChosenByTheLastFourCharactersIgnoringCase) {
  EXPECT_EQ(CaptureModeForPath("a/IDS.LST"), call_mode::kIdPick);
  EXPECT_EQ(CaptureModeForPath("b.Dat"), call_mode::kDataFile);
  EXPECT_EQ(CaptureModeForPath("c.log"), call_mode::kFileMerge);
  EXPECT_EQ(CaptureModeForPath("d.lst.txt"), call_mode::kFileMerge);
  EXPECT_EQ(CaptureModeForPath("dat"), call_mode::kFileMerge);
}

TEST(LineSplitter, LinesEndAtCrLfLfOrCrWhereverTheChunksBreak) {
  // Two CRs in a row hold an empty line between them, and so do two LFs, while CR LF is a single
  // end. The last line has no end and comes out only through `Finish`.
  const std::string stream = "one\r\ntwo\nthree\rfour\r\rsix\n\nlast";
  const std::vector<std::string> expected = {"one", "two", "three", "four", "", "six", "", "last"};
  // Every pair of cuts is tried, empty chunks included. The hard one falls between CR and LF: the
  // splitter has to remember the CR across calls, or the LF would add an empty line.
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    for (size_t cut2 = cut; cut2 <= stream.size(); ++cut2) {
      LineSplitter splitter;
      std::vector<std::string> lines;
      auto on_line = [&lines](std::string_view l) { lines.emplace_back(l); };
      splitter.Feed(std::string_view(stream).substr(0, cut), on_line);
      splitter.Feed(std::string_view(stream).substr(cut, cut2 - cut), on_line);
      splitter.Feed(std::string_view(stream).substr(cut2), on_line);
      splitter.Finish(on_line);
      ASSERT_EQ(lines, expected) << "cuts at " << cut << ", " << cut2;
    }
  }
}

TEST_F(CaptureFile, ReadsEveryLineAndReportsProgressToOneHundred) {
  std::string bytes;
  std::vector<std::string> expected;
  for (int i = 0; i < 60000; ++i) {
    const std::string id = "ID" + std::to_string(100000 + i);
    // The three line ends take turns within one file, so the reader cannot settle on one style
    // from the first line.
    bytes += ConferenceLine(id, "名前") + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    expected.push_back(Listed(id, "名前"));
  }
  EXPECT_EQ(Read("log.txt", bytes).status, ReadStatus::Done);
  EXPECT_EQ(CaptureLines(), expected);
  // At least one value between 0 and 100 is wanted, which is why the input is well over a
  // megabyte. Sorted and without equal neighbours together mean that progress strictly rises.
  ASSERT_GE(percents.size(), 3u);
  EXPECT_EQ(percents.front(), 0);
  EXPECT_EQ(percents.back(), 100);
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(std::adjacent_find(percents.begin(), percents.end()), percents.end());
  // The mode and the current line belong to a read in progress and must be reset when it ends.
  EXPECT_EQ(app.capture.CallMode, 0);
  EXPECT_EQ(app.capture.CurrentLine, "");
}

// Bytes that are not a file: handed out a few at a time, their size not known ahead, and a
// read error after `fail_after` bytes (-1: none).
class TrickleSource final : public ByteSource {
 public:
  TrickleSource(std::string bytes, long long fail_after)
      : bytes_(std::move(bytes)), fail_after_(fail_after) {}
  const std::string& error() const override { return error_; }
  // Zero stands for a size that is not known, which leaves the reader nothing to work out
  // percentages from.
  std::uint64_t size() const override { return 0; }
  std::uint64_t position() const override { return at_; }
  long long ReadBlock(char* buffer, size_t n) override {
    // The failure is judged where a block starts, not inside it. With `fail_after_` at 100000 the
    // first call still delivers a whole block from 0, even past that point, and a later call that
    // starts at or beyond it returns -1. The test for a negative value comes first because the
    // cast would turn -1 into a huge number.
    if (fail_after_ >= 0 && at_ >= static_cast<std::uint64_t>(fail_after_)) return -1;
    // Short reads are the end: each block is filled as far as the bytes go.
    const size_t count = std::min(n, bytes_.size() - at_);
    // At the end of the bytes `count` is 0, and returning 0 tells the reader that the source is
    // finished.
    std::copy_n(bytes_.data() + at_, count, buffer);
    at_ += count;
    return static_cast<long long>(count);
  }

 private:
  std::string bytes_;
  long long fail_after_;
  std::uint64_t at_ = 0;
  std::string error_ = "stream broke";
};

TEST_F(CaptureFile, BytesFromAnySourceAreReadAsAFileOfThemWouldBe) {
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += ConferenceLine("ID" + std::to_string(100000 + i % 700), "名前") + "\r\n";
  for (const int mode : {call_mode::kFileMerge, call_mode::kFileAll, call_mode::kIdPick}) {
    ASSERT_EQ(Read("log.txt", bytes, mode).status, ReadStatus::Done);
    // Copied now, because the next read clears the list. The 20000 lines hold only 700 different
    // IDs, so merging and listing all give different results to compare.
    const auto from_file = CaptureLines();
    TrickleSource source(bytes, -1);
    percents.clear();
    EXPECT_EQ(ReadCaptureContents(ctx, source, mode, [this](int p) { percents.push_back(p); }).status,
              ReadStatus::Done);
    EXPECT_EQ(CaptureLines(), from_file) << mode;
    // Of a source of unknown size only the start and the end are known.
    EXPECT_EQ(percents, (std::vector<int>{0, 100})) << mode;
  }
  TrickleSource broken(bytes, 100000);
  const ReadResult result = ReadCaptureContents(ctx, broken, call_mode::kFileAll);
  EXPECT_EQ(result.status, ReadStatus::ReadError);
  EXPECT_EQ(result.error_text, "stream broke");
  EXPECT_FALSE(CaptureLines().empty());  // what was listed before the error stays
}

TEST_F(CaptureFile, ClearsTheListAndPickMemosAtTheStart) {
  capture_list.Append("old line");
  // Stale memos must go together with the list: afterwards the new memo is the only one, not the
  // second after the old.
  app.capture.PickMemos = {"old memo"};
  app.capture.PickCount = 1;
  Read("ids.lst", Sjis("ABC12345\t名前\tm"), call_mode::kIdPick);
  EXPECT_EQ(CaptureLines().size(), 1u);
  EXPECT_EQ(app.capture.PickMemos, std::vector<std::string>{"Memo1 : m\r\n"});
}

// The file has to be opened and known not to be a folder before the list is cleared, otherwise a
// mistyped name would cost the user the list on screen.
TEST_F(CaptureFile, MissingFileOrFolderChangesNothing) {
  capture_list.Append("kept");
  const ReadResult missing = ReadCaptureFileContents(ctx, dir / "none.log", call_mode::kFileAll);
  EXPECT_EQ(missing.status, ReadStatus::CannotOpen);
  EXPECT_EQ(missing.error_text, "No such file or directory");
  const ReadResult folder = ReadCaptureFileContents(ctx, dir.path(), call_mode::kFileAll);
  EXPECT_EQ(folder.status, ReadStatus::CannotOpen);
  EXPECT_EQ(folder.error_text, "Is a directory");
  EXPECT_EQ(CaptureLines(), std::vector<std::string>{"kept"});
}

TEST_F(CaptureFile, EmptyFileListsNothing) {
  EXPECT_EQ(Read("empty.log", "").status, ReadStatus::Done);
  EXPECT_TRUE(CaptureLines().empty());
  EXPECT_EQ(percents, (std::vector{0, 100}));
}

TEST_F(CaptureFile, SurvivesBinaryNulBytesAndAHugeLine) {
  // A fixed seed gives the same noise on every run, with a NUL in roughly one byte of seven.
  std::mt19937 random(7);
  std::string noise(1 << 20, '\0');
  for (char& c : noise) c = static_cast<char>(random() % 7 == 0 ? 0 : random());
  const std::string huge(5 << 20, 'A');
  const std::string bytes = noise + "\n" + huge + "\n" + std::string("\0\0\0", 3) + "\n" +
                            ConferenceLine("ABC12345", "最後") + "\n";
  EXPECT_EQ(Read("bad.log", bytes).status, ReadStatus::Done);
  ASSERT_FALSE(CaptureLines().empty());
  // Only the last line is checked, since the noise may happen to list something. It shows that the
  // reader still finds line starts after a line of 5 MB.
  EXPECT_EQ(CaptureLines().back(), Listed("ABC12345", "最後"));
}

TEST_F(CaptureFile, LeadByteAtTheEndOfALineLeavesNoHalfCharacter) {
  // 0x82 opens a two-byte cp932 character. Paired with the CR it would swallow the line end; it
  // has to be dropped, with the handle before it and the next line intact.
  const std::string bytes = ConferenceLine("ABC12345", "会議") + "\x82\r\n" +
                            ConferenceLine("XYZ98765", "次") + "\r\n";
  Read("lead.log", bytes);
  EXPECT_EQ(CaptureLines(), (std::vector{Listed("ABC12345", "会議"), Listed("XYZ98765", "次")}));
}

TEST_F(CaptureFile, Utf8FilesAreConvertedToCp932) {
  const std::string line1 = text::Cp932ToUtf8(ConferenceLine("ABC12345", "会議"));
  const std::string line2 = text::Cp932ToUtf8(ConferenceLine("XYZ98765", "ｶﾅ")) ;
  // The byte-order mark must be removed before the columns are counted, or every field of the
  // first line would sit three bytes too far right. Half-width kana take three bytes in UTF-8 and
  // one in cp932, so conversion too has to come before the columns.
  Read("bom.log", "\xEF\xBB\xBF" + line1 + "\n" + line2 + "\n");
  EXPECT_EQ(CaptureLines(), (std::vector{Listed("ABC12345", "会議"), Listed("XYZ98765", "ｶﾅ")}));
  Read("plain.log", line1 + "\n" + line2 + "\n");
  EXPECT_EQ(CaptureLines(), (std::vector{Listed("ABC12345", "会議"), Listed("XYZ98765", "ｶﾅ")}));
  Read("cp932.log", ConferenceLine("ABC12345", "会議") + "\n");
  EXPECT_EQ(CaptureLines(), std::vector{Listed("ABC12345", "会議")});
}

TEST_F(CaptureFile, HalfWidthKatakanaAloneStayCp932UnlessUtf8IsChosen) {
  // "ﾅｶ" in cp932 (C5 B6) is also two-byte UTF-8 ("Ŷ").
  const std::string katakana = ConferenceLine("ABC12345", "ﾅｶ") + "\n";
  // The α is CE B1 in UTF-8, which cp932 reads as ﾎｱ. Two-byte sequences alone therefore do not
  // decide for UTF-8; a byte-order mark, an explicit choice or the three-byte characters of 会議 do,
  // even when these come 300 KB later.
  const std::string utf8 = text::Cp932ToUtf8(ConferenceLine("ABC12345", "α")) + "\n";
  struct Case {
    const char* what;
    std::string bytes;
    text::InputEncoding chosen;
    std::string handle;
  } cases[] = {
      {"katakana, auto", katakana, text::InputEncoding::Auto, "ﾅｶ"},
      {"katakana, cp932", katakana, text::InputEncoding::Cp932, "ﾅｶ"},
      {"katakana, utf-8", katakana, text::InputEncoding::Utf8, "〓"},
      {"two-byte UTF-8, auto", utf8, text::InputEncoding::Auto, "ﾎｱ"},
      {"two-byte UTF-8, utf-8", utf8, text::InputEncoding::Utf8, "α"},
      {"with a byte-order mark, auto", "\xEF\xBB\xBF" + utf8, text::InputEncoding::Auto, "α"},
      {"a later block settles", katakana + std::string(300 << 10, 'x') + "\n" +
                                    text::Cp932ToUtf8(ConferenceLine("ABC12345", "会議")) + "\n",
       text::InputEncoding::Auto, "会議"},
  };
  for (const Case& c : cases) {
    WriteBytes(dir / "k.log", c.bytes);
    ReadCaptureFileContents(ctx, dir / "k.log", call_mode::kFileAll, {}, c.chosen);
    // The last line is taken because the case settled by a later block has more than one.
    EXPECT_EQ(CaptureLines().back(), Listed("ABC12345", c.handle)) << c.what;
  }
}

TEST_F(CaptureFile, Utf8CharacterWithoutACp932FormBecomesGeta) {
  // The emoji is appended as raw UTF-8 because the line helper yields cp932, which cannot hold it.
  // Its four bytes become one 〓, and the x after it survives.
  Read("emoji.log", At({{2, "012"}, {6, "CH01"}, {12, "ABC12345"}, {21, ""}}) + "\xF0\x9F\x98\x80x\n");
  EXPECT_EQ(CaptureLines(), std::vector{Listed("ABC12345", "〓x")});
}

TEST_F(CaptureFile, Utf8SequencesAcrossReadBlocksStayWhole) {
  // An ASCII line up to one byte before the first megabyte, so that the first non-ASCII
  // character straddles the first block boundary; then lines of three-byte characters.
  const std::string first = text::Cp932ToUtf8(ConferenceLine("ID000000", "会議"));
  std::string bytes(size_t{1} << 20, 'a');
  // The filler is cut to 1048554 bytes and its line end makes 1048555. The 20 ASCII bytes before
  // the handle bring it to 1048575, so the first byte of 会 is the last of the first megabyte and
  // its other two fall into the next block.
  bytes.resize(bytes.size() - 1 - 20 - 1);
  bytes += "\n" + first + "\n";
  std::vector<std::string> expected = {Listed("ID000000", "会議")};
  for (int i = 0; i < 40000; ++i) {
    const std::string id = "ID" + std::to_string(100000 + i);
    const std::string handle = i % 2 ? "会議室の名前" : "ａｂｃ";
    bytes += text::Cp932ToUtf8(ConferenceLine(id, handle)) + "\n";
    expected.push_back(Listed(id, handle));
  }
  Read("big-utf8.log", bytes);
  // The sizes must agree before `std::mismatch` runs, since it walks the list for as long as
  // `expected` is. The message dereferences the position only when the check fails, when it is not
  // the end.
  ASSERT_EQ(CaptureLines().size(), expected.size());
  const auto mismatch = std::mismatch(expected.begin(), expected.end(), capture_list.lines().begin());
  EXPECT_EQ(mismatch.first, expected.end()) << vorn::testing::Utf8(*mismatch.first);
}

// Lines of every length across several read blocks, IDs repeating: a line split by a block
// boundary and the IDs looked up ahead of their lines give the same list as one line at a time.
TEST_F(CaptureFile, MergeAcrossReadBlocksListsEachIdOnceWithItsFirstHandle) {
  // 7001 leaves 2 when divided by 3, so an ID meets a different remainder on each round and has a
  // handle within three rounds. ID100001 has none at i = 1 and gets 会議 with six x at i = 7002.
  constexpr int kIds = 7001;
  std::string bytes;
  std::vector<std::string> first_handle(kIds);
  for (int i = 0; i < 60000; ++i) {
    const std::string id = "ID" + std::to_string(100000 + i % kIds);
    const std::string handle = i % 3 ? "" : "会議" + std::string(static_cast<size_t>(i % 11), 'x');
    bytes += ConferenceLine(id, handle) + (i % 2 ? "\r\n" : "\n");
    // Filler of 0 to 96 bytes shifts the lines against the block boundaries; it must list nothing
    // itself.
    if (i % 5 == 0) bytes += std::string(static_cast<size_t>(i % 97), 'y') + "\n";
    // A repeated ID gives its handle to the earlier line that has none.
    if (first_handle[i % kIds].empty()) first_handle[i % kIds] = handle;
  }
  std::vector<std::string> expected;
  for (int k = 0; k < kIds; ++k) {
    expected.push_back(Listed("ID" + std::to_string(100000 + k), first_handle[k]));
  }
  Read("merge.log", bytes, call_mode::kFileMerge);
  EXPECT_EQ(capture_list.lines(), expected);
}

TEST_F(CaptureFile, DataFileRecordsBecomeEntryLines) {
  const auto r1 = ledger::IdRecord::Make("ABC12345", Sjis("一郎"), Sjis("メモ一"), "3", "1996-05-12 12:34:56");
  const auto r2 = ledger::IdRecord::Make("XYZ98765", "", Sjis("メモ二"), "0", "    -  -     :  :  ");
  // The 30 bytes at the end are too few for a record and must be ignored, not listed as a broken
  // entry. The blank date of the second record is listed as blanks.
  EXPECT_EQ(Read("other.dat", r1.ToBytes() + r2.ToBytes() + std::string(30, 'x'), call_mode::kDataFile).status,
            ReadStatus::Done);
  EXPECT_EQ(CaptureLines(),
            (std::vector{NotInLedger(Entry("  3", "ABC12345", "一郎", "1996-05-12", "12:34:56", "メモ一")),
                         NotInLedger(Entry("  0", "XYZ98765", "", kNoDate, kNoTime, "メモ二"))}));
  EXPECT_EQ(percents.back(), 100);
}

TEST_F(CaptureFile, IdsWithControlBytesAreRefusedFromEverySource) {
  // The ID is patched over the first bytes of a finished record, so its length and the other
  // fields stay as they were: "AB\rCD" gives AB\rCD345.
  const auto record = [](std::string_view id) {
    return ledger::IdRecord::Make("ABC12345", Sjis("名前"), "", "0", "1996-05-12 12:34:56")
        .ToBytes()
        .replace(0, id.size(), id);
  };
  // The literals are split after \x07 and \x7F because C and D are hex digits and would be taken
  // into the escape. The string with the NUL needs its length, or it would end there.
  struct Case {
    const char* what;
    std::string name;
    std::string bytes;
    int mode;
  } cases[] = {
      {"ESC in a log", "a.log", ConferenceLine("AB\x1B[2J", "x") + "\n", call_mode::kFileAll},
      {"NUL in a log", "b.log", ConferenceLine(std::string("AB\0CD", 5), "x") + "\n",
       call_mode::kFileMerge},
      {"BEL in an ID PICK list", "c.lst", "AB\x07" "CD\tname\tm\n", call_mode::kIdPick},
      {"DEL in an ID PICK list", "d.lst", "AB\x7F" "CD\tname\tm\n", call_mode::kIdPick},
      {"CR in a data file", "e.dat", record("AB\rCD"), call_mode::kDataFile},
      {"LF in a data file", "f.dat", record("AB\nCD"), call_mode::kDataFile},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.name, c.bytes, c.mode).status, ReadStatus::Done) << c.what;
    EXPECT_TRUE(CaptureLines().empty()) << c.what;
  }
  // The same patched record with an ordinary ID is listed, so the refusals above come from the
  // control bytes and not from the way the record is made.
  EXPECT_EQ(Read("g.dat", record("ABC12345"), call_mode::kDataFile).status, ReadStatus::Done);
  EXPECT_EQ(CaptureLines().size(), 1u);
}

// The title line gives the ID and the date, but the handle stands at column 41 of the following
// line, which the first file lacks. The half-read entry has to live in the capture state, not in
// the list, to outlast the clearing at the start of the second read.
TEST_F(CaptureFile, TitleMarkerLeftAtTheEndOfAReadWaitsForTheNextRead) {
  app.options.HpVan = 1;
  Read("first.log", Sjis("#PCV/BBS　掲示板\r\n") +
                        At({{1, "★タイトル ("}, {13, "QWE11111"}, {21, ")  96/05/12  12:34"}}) + "\r\n");
  EXPECT_TRUE(CaptureLines().empty());
  Read("second.log", At({{1, "本文"}, {41, "署名"}}) + "\r\n");
  EXPECT_EQ(CaptureLines(), std::vector{NotInLedger(Entry("", "QWE11111", "署名", "1996-05-12",
                                                          "12:34:00", "PCV 掲示板"))});
}

// A list that runs out of memory on its third line.
class ExhaustedList final : public CaptureList {
 public:
  int Count() const override { return inner.Count(); }
  std::string_view Line(int k) const override { return inner.Line(k); }
  void Append(std::string_view line) override {
    // Thrown before anything is added, so the two lines already listed stay whole. The other calls
    // are passed on to `inner`, and lookups see the true list.
    if (inner.Count() == 2) throw std::bad_alloc();
    inner.Append(line);
  }
  void Replace(int k, std::string line) override { inner.Replace(k, std::move(line)); }
  void RemoveFirst() override { inner.RemoveFirst(); }
  void RemoveLast() override { inner.RemoveLast(); }
  void Clear() override { inner.Clear(); }
  std::optional<int> FirstWithId(std::string_view id) const override { return inner.FirstWithId(id); }
  VectorCaptureList inner;
};

TEST_F(CaptureFile, OutOfMemoryKeepsWhatWasListedAndClearsThePendingTexts) {
  ExhaustedList list;
  // Shares the capture state and ledger of the fixture and differs in the list, so what the failed
  // read leaves behind can be checked in `app`.
  CaptureContext limited{app.capture, app.ledger, app.options, app.settings, prompter,
                         platform::NoUiHooks(), clock, list, online_list, online_open};
  app.capture.PendingHeader = Sjis("- MES(01) フォーラム -");
  std::string bytes;
  for (int i = 0; i < 5; ++i) bytes += ConferenceLine("ID00000" + std::to_string(i), "x") + "\n";
  bytes = Sjis("#PCV/BBS　掲示板\n") + bytes;
  WriteBytes(dir / "oom.log", bytes);
  const ReadResult result = ReadCaptureFileContents(limited, dir / "oom.log", call_mode::kFileAll);
  EXPECT_EQ(result.status, ReadStatus::OutOfMemory);
  EXPECT_EQ(list.inner.lines(), (std::vector{Listed("ID000000", "x"), Listed("ID000001", "x")}));
  // Unlike a read that ends normally, one cut short must not hand its pending texts to the next,
  // where they would be joined to unrelated lines.
  EXPECT_EQ(app.capture.CurrentLine, "");
  EXPECT_EQ(app.capture.PendingText, "");
  EXPECT_EQ(app.capture.PendingHeader, "");
  EXPECT_EQ(app.capture.CallMode, 0);
}

TEST_F(CaptureFile, FeedingAFileDeliversEachLineOnline) {
  online_open = true;
  // One line is UTF-8 and the next cp932, and both handles come out right, so the encoding is
  // judged line by line here and not once for the file.
  WriteBytes(dir / "live.log", text::Cp932ToUtf8(ConferenceLine("ABC12345", "一")) + "\r\n" +
                                   ConferenceLine("XYZ98765", "二") + "\r\n");
  EXPECT_EQ(FeedFileAsTerminalLines(ctx, dir / "live.log").status, ReadStatus::Done);
  EXPECT_EQ(OnlineLines(),
            (std::vector{Marked("■ ", Entry("012", "ABC12345", "一", kNoDate, kNoTime, ""), 37),
                         Marked("■ ", Entry("012", "XYZ98765", "二", kNoDate, kNoTime, ""), 37)}));
}

TEST_F(CaptureFile, RecognisesTheOpenDataFileWhateverItsCase) {
  EXPECT_TRUE(IsOpenDataFile(app.ledger, dir / "VORN.DAT"));
  // The path is normalised before it is compared, so a detour through another folder does not hide
  // the open data file.
  EXPECT_TRUE(IsOpenDataFile(app.ledger, dir / "sub" / ".." / "vorn.dat"));
  EXPECT_FALSE(IsOpenDataFile(app.ledger, dir / "other.dat"));
}

}  // namespace
}  // namespace vorn::capture::testing
