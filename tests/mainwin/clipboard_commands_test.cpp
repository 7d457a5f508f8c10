// The clipboard, clear and group commands of the main window.
#include "mainwin/clipboard_commands.h"

#include <gtest/gtest.h>

#include <tuple>

#include "capture/capture_line.h"
#include "capture/capture_state.h"
#include "mainwin/field_clear.h"
#include "platform/clipboard.h"
#include "records_test_support.h"

namespace vorn::mainwin {
namespace {

using ledger::Bytes;
using ledger::Rec;
using platform::Answer;
using platform::Icon;
using testing::Sjis;
using testing::Utf8;
using Texts = std::vector<std::string>;
namespace cm = capture::call_mode;

constexpr std::string_view kTooLarge =
    "クリップボードに収納されている文字列のサイズが大きすぎて、取り込みが出来ません。";
// Used both for a character without a cp932 form and for a text with a NUL byte in it.
constexpr std::string_view kUnreadable = "クリップボードの文字列に、取り込めない文字が含まれています。";

// Adds an in-memory clipboard and the commands under test to the strip, records, state and
// prompter of RecordsFixture. A test copies a text, runs a command and reads the strip, the
// messages and the data file.
struct FieldFixture : RecordsFixture {
  using RecordsFixture::RecordsFixture;
  platform::MemoryClipboard clipboard;
  ClipboardCommands commands{strip, records, state, prompter, clipboard};
  // The clipboard takes UTF-8 while the strip's fields hold cp932, which is why the tests wrap
  // field values in Utf8() before comparing Japanese text.
  void Copy(std::string_view utf8) { clipboard.SetText(utf8); }
};

// --- ID import ---

TEST(ImportId, ACapturedListLineFillsIdAndHandleAndOffersANewId) {
  FieldFixture f({Rec("AAA", "h")});
  f.strip.memo = Sjis("古いメモ");
  f.strip.group_label = Sjis("☆");
  f.strip.date_label = "1996-05-03 09:05:00";
  const std::string line = capture::BuildCaptureLine("  1", "NEW01", Sjis("新しい人"), "1996-05-03",
                                                     "09:05:00", Sjis("PCV OLT"));
  f.Copy(Utf8(line) + "\r\n");
  // Answers the question whether to register the new ID; the record checked in the data file below
  // exists because of this Yes.
  f.prompter.QueueAnswers({Answer::Yes});
  f.commands.ImportId();
  EXPECT_EQ(f.Messages(), Texts{"新規ＩＤです。\n登録しますか？"});
  EXPECT_EQ(f.strip.id, "NEW01");
  EXPECT_EQ(Utf8(f.strip.handle), "新しい人");
  // Joining the two checks both at once: the old memo and group mark must not stay beside the new
  // person.
  EXPECT_EQ(f.strip.memo + f.strip.group_label, "");
  // The record gets the current time, not the 1996 date of the captured line, and starts with an
  // empty memo and group 0.
  EXPECT_EQ(f.DataFile(), Bytes({Rec("AAA", "h"), Rec("NEW01", "新しい人", "", "0", std::string(kNowStamp))}));
  EXPECT_EQ(f.state.capture.CallMode, cm::kPasteId);
}

TEST(ImportId, TheShortMarkedListFormsGiveIdAndHandleToo) {
  const std::pair<std::string, std::string> cases[] = {
      {"■   1 NEW01    はなこ", "はなこ"},
      {"▼     NEW01    はなこ\n", "はなこ"},
      {"■     NEW01", ""},
  };
  // The last form has an ID but no handle. Then the message only reports the new ID, without the
  // question whether to register it.
  for (const auto& [text, handle] : cases) {
    FieldFixture f({Rec("AAA", "h")});
    f.Copy(text);
    f.commands.ImportId();
    EXPECT_EQ(f.strip.id, "NEW01") << text;
    EXPECT_EQ(Utf8(f.strip.handle), handle) << text;
    EXPECT_EQ(f.Messages(), Texts{handle.empty() ? "新規ＩＤです。" : "新規ＩＤです。\n登録しますか？"});
  }
}

TEST(ImportId, AKnownIdIsShown) {
  FieldFixture f({Rec("AAA", "ハンドル", "メモ", "3")});
  // Blanks around the ID and the line end are dropped before the lookup, so "AAA" is found. Its
  // group 3 is shown as the third mark.
  f.Copy("  AAA  \r\n");
  f.commands.ImportId();
  EXPECT_TRUE(f.Messages().empty());
  EXPECT_EQ(f.strip.id, "AAA");
  EXPECT_EQ(Utf8(f.strip.handle), "ハンドル");
  EXPECT_EQ(Utf8(f.strip.group_label), "○");
  EXPECT_EQ(f.state.capture.CallMode, cm::kPasteId);
}

TEST(ImportId, ANewIdWithoutHandleIsOnlyReported) {
  FieldFixture f({Rec("AAA", "h")});
  f.Copy("NEWID12345");
  f.commands.ImportId();
  EXPECT_EQ(f.Messages(), Texts{"新規ＩＤです。"});
  // An ID holds 8 bytes, so the ten characters "NEWID12345" are cut to the first eight.
  EXPECT_EQ(f.strip.id, "NEWID123");
  EXPECT_EQ(f.DataFile(), Rec("AAA", "h").ToBytes());
}

// A refused text is told of and changes neither the ID field nor the mode.
TEST(ImportId, BlankControlByteAndFullWidthTextsAreRefused) {
  // The escape character's literal is split because C and D are hex digits and would otherwise be
  // read as part of the escape. The last case has seven letters and a full-width one, nine bytes
  // in all: it is refused, not cut to the part that fits.
  const struct {
    const char* text;
    std::string message;
  } cases[] = {
      {"   ", "空白字のみの入力は出来ません"},
      {" \r\n \r\n", "空白字のみの入力は出来ません"},
      {"", "空白字のみの入力は出来ません"},
      {"AB\x1B" "CD", "ＩＤに制御文字は使用できません。"},
      {"A\tB", "ＩＤに制御文字は使用できません。"},
      {"\x07", "ＩＤに制御文字は使用できません。"},
      {"ＡＢＣ", "半角文字のみ入力可能です。"},
      {"abcdefgＡ", "半角文字のみ入力可能です。"},
  };
  // One fixture serves all the cases, so an ID changed by one refusal would also show in the cases
  // after it.
  FieldFixture f({Rec("AAA", "h")});
  f.strip.id = "KEEP";
  for (const auto& c : cases) {
    f.prompter.Clear();
    f.Copy(c.text);
    f.commands.ImportId();
    EXPECT_EQ(f.Messages(), Texts{c.message}) << c.text;
    EXPECT_EQ(f.prompter.boxes()[0].icon, Icon::Warning) << c.text;
    EXPECT_EQ(f.strip.id, "KEEP");
    EXPECT_EQ(f.state.capture.CallMode, cm::kPasteId);
  }
}

// --- Bad clipboard texts, for all three commands that take text ---

TEST(ClipboardText, HugeUnconvertibleOrBinaryTextChangesNothing) {
  FieldFixture f({Rec("AAA", "h")});
  f.strip.Fill("KEEP", "han", "memo");
  // The explicit length of 5 keeps the bytes after the NUL; built from the literal alone, the
  // string would end at "ab" and be a valid text.
  const std::pair<std::string, std::string_view> cases[] = {
      {std::string(kClipboardLimit + 1, 'a'), kTooLarge},
      {std::string(3 * kClipboardLimit + 1, 'a'), kTooLarge},
      {"abc😀", kUnreadable},
      {std::string("ab\0cd", 5), kUnreadable},
  };
  for (const auto& [text, message] : cases) {
    // Pointers to members let the same bad texts run through the three commands, which must answer
    // with the same messages.
    for (auto command : {&ClipboardCommands::ImportId, &ClipboardCommands::ImportHandle,
                         &ClipboardCommands::PasteMemo}) {
      f.prompter.Clear();
      f.Copy(text);
      (f.commands.*command)();
      EXPECT_EQ(f.Messages(), Texts{std::string(message)}) << text.size();
      // The three fields are compared as one text, so a command that spoils a field other than its
      // own is caught too.
      EXPECT_EQ(f.strip.id + "|" + f.strip.handle + "|" + f.strip.memo, "KEEP|han|memo");
    }
  }
  EXPECT_EQ(f.DataFile(), Rec("AAA", "h").ToBytes());
}

TEST(ClipboardText, TheLimitItselfIsTaken) {
  FieldFixture f;
  f.Copy(std::string(kClipboardLimit, 'm'));
  f.commands.PasteMemo();
  EXPECT_TRUE(f.Messages().empty());
  // The size check lets exactly kClipboardLimit bytes through; the memo's own limit then cuts them
  // to 41.
  EXPECT_EQ(f.strip.memo, std::string(41, 'm'));
}

// --- Handle import ---

TEST(ImportHandle, KeepsTheFirst20BytesAndMovesOnToTheMemo) {
  FieldFixture f;
  f.Copy("abcdefghijklmnopqrstuvwxyz0123");
  f.commands.ImportHandle();
  EXPECT_EQ(f.strip.handle, "abcdefghijklmnopqrst");
  // No ID has been filled in at this point and the focus stays where it is. With "AAA" in the ID
  // field, the second half of the test sees it move to the memo.
  EXPECT_EQ(f.strip.focus, "");
  EXPECT_EQ(f.state.capture.CallMode, cm::kPasteId);

  f.strip.Fill("AAA");
  f.Copy(" \r\nはなこ \r\n");
  f.commands.ImportHandle();
  EXPECT_EQ(Utf8(f.strip.handle), "はなこ");
  EXPECT_EQ(f.strip.focus, "MEMO");
}

TEST(ImportHandle, NeverKeepsHalfACharacter) {
  FieldFixture f;
  f.Copy("abcdefghijklmnopqrsあいう");  // "あ" takes bytes 20 and 21
  f.commands.ImportHandle();
  // Nineteen bytes are kept although twenty are allowed: the one byte left cannot hold a
  // double-byte character.
  EXPECT_EQ(f.strip.handle, "abcdefghijklmnopqrs");
}

TEST(ImportHandle, BlanksOnlyAreRefused) {
  FieldFixture f;
  f.strip.handle = "keep";
  f.Copy("  \r\n");
  f.commands.ImportHandle();
  EXPECT_EQ(f.Messages(), Texts{"空白字のみの入力は出来ません"});
  EXPECT_EQ(f.strip.handle, "keep");
}

// --- Memo paste ---

TEST(PasteMemo, Keeps41BytesWithoutLineEnds) {
  FieldFixture f;
  // The blanks go before the cut. If the text were cut to 41 bytes first, the two blanks would
  // count and only 39 letters would be left.
  f.Copy("  " + std::string(45, 'm') + "\r\n");
  f.commands.PasteMemo();
  EXPECT_EQ(f.strip.memo, std::string(41, 'm'));
  f.Copy(" 東京の人\r\n");
  f.commands.PasteMemo();
  EXPECT_EQ(Utf8(f.strip.memo), "東京の人");
}

// --- Copy commands ---

TEST(Copy, TheIdGoesWithItsLink) {
  FieldFixture f;
  f.strip.Fill("AAA", "ハンドル");
  f.commands.CopyId();
  EXPECT_EQ(f.clipboard.Text(), "AAA");
  // The ID is put on the clipboard together with a link text. Copying the handle afterwards must
  // take that link away, or a paste as a link would still refer to the ID.
  EXPECT_EQ(f.clipboard.link(), std::string(platform::kIdLinkText));
  f.commands.CopyHandle();
  EXPECT_EQ(f.clipboard.Text(), "ハンドル");
  EXPECT_EQ(f.clipboard.link(), std::nullopt);
}

TEST(Copy, WithMailHeaderOfAThreeLetterId) {
  FieldFixture f;
  f.strip.Fill("ABC");
  f.commands.CopyWithMailHeader();
  // The ID stands between "TO:" and a CRLF, and the text ends right after "SUB:" without a line
  // end.
  EXPECT_EQ(f.clipboard.Text(), "TO:ABC\r\nSUB:");
}

// --- Clear and group ---

TEST(Clear, EachArgumentEmptiesItsFields) {
  FieldFixture f;
  auto fill = [&f] {
    f.strip.Fill("AAA", "han", "memo");
    f.strip.group_label = Sjis("☆");
    f.strip.group = 1;
    f.strip.date_label = "1996-05-03 09:05:00";
    f.strip.detail = "text";
  };
  // Order: ID, handle, memo, group mark, date, detail text, group number. A fully cleared strip
  // therefore reads as six bars and a 0.
  auto fields = [&f] {
    return f.strip.id + "|" + f.strip.handle + "|" + f.strip.memo + "|" + Utf8(f.strip.group_label) + "|" +
           f.strip.date_label + "|" + f.strip.detail + "|" + std::to_string(f.strip.group);
  };
  // The focus goes where the next text is typed.
  const std::tuple<int, std::string, std::string> cases[] = {
      {kClearAll, "||||||0", "ID"},
      {kClearId, "|han|memo|☆|1996-05-03 09:05:00||1", "ID"},  // the ID's change rule empties the view
      {kClearHandle, "AAA||memo|☆|1996-05-03 09:05:00|text|1", "HAN"},
      {kClearMemo, "AAA|han||☆|1996-05-03 09:05:00|text|1", "MEMO"},
      {7, "AAA|han||☆|1996-05-03 09:05:00|text|1", "MEMO"},
  };
  // The argument 7 gives the same result as kClearMemo, both in the fields and in the focus.
  for (const auto& [k, expected, focus] : cases) {
    fill();
    // A focus that is none of the fields shows that the command itself moved it.
    f.strip.focus = "elsewhere";
    f.commands.Clear(k);
    EXPECT_EQ(fields(), expected) << k;
    EXPECT_EQ(f.strip.focus, focus) << k;
  }
}

TEST(NextGroup, TenPressesComeBackToNoGroup) {
  FieldFixture f;
  const char* symbols[] = {"☆", "★", "○", "●", "◎", "◇", "◆", "△", "▲", ""};
  for (int press = 0; press < 10; ++press) {
    f.commands.NextGroup();
    EXPECT_EQ(Utf8(f.strip.group_label), symbols[press]);
    // The number runs with the mark: the first press gives 1, the ninth 9, and the tenth wraps to
    // 0 together with the empty label.
    EXPECT_EQ(f.strip.group, (press + 1) % 10);
  }
}

TEST(NextGroup, ALabelOutsideTheSequenceIsLeftAlone) {
  FieldFixture f;
  f.strip.group_label = Sjis("□");
  // 4 is a number within the sequence, yet nothing moves: the next group is found from the label,
  // not from the number.
  f.strip.group = 4;
  f.commands.NextGroup();
  EXPECT_EQ(Utf8(f.strip.group_label), "□");
  EXPECT_EQ(f.strip.group, 4);
}

}  // namespace
}  // namespace vorn::mainwin
