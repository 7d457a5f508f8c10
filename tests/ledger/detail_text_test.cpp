/*
 * Checks how a detail text is read from and written to its own file, and how its line ends and
 * characters convert on the way. Loading reports a status beside the text, and the status tells a
 * missing, oversized or unreadable file from an empty one. Saving adds a CR LF to the text and
 * either puts the whole new file in place or leaves the old one. The tests work on real files in
 * temporary folders and compare raw bytes, with a failing device standing in for disk errors.
 */
#include "ledger/detail_text.h"

#include <gtest/gtest.h>

#include "support/failing_device.h"
#include "support/test_support.h"

namespace vorn::ledger {
namespace {

using testing::ReadBytes;
using testing::Sjis;
using testing::TempDir;
using testing::WriteBytes;

// The empty text alone would look like an empty file, so a caller has to go by the status.
TEST(LoadDetailText, MissingFileIsNoFile) {
  TempDir dir;
  const DetailLoad loaded = LoadDetailText(dir / "ABC.TXT");
  EXPECT_EQ(loaded.status, DetailLoadStatus::NoFile);
  EXPECT_EQ(loaded.text, "");
}

TEST(LoadDetailText, EveryLineEndsWithCrLf) {
  struct Case {
    std::string file;
    std::string text;
  };
  // File bytes and the text expected from them. CR LF, a lone LF and a lone CR each end one line,
  // and a last line without an end gets one, but an empty file gains no line.
  const Case cases[] = {
      {"", ""},
      {"one\r\ntwo\r\n", "one\r\ntwo\r\n"},
      {"one\r\ntwo", "one\r\ntwo\r\n"},        // the last line lacks its end
      {"one\ntwo\n", "one\r\ntwo\r\n"},        // LF only
      {"one\rtwo", "one\r\ntwo\r\n"},          // a lone CR
      {"\r\n\r\n", "\r\n\r\n"},                // empty lines are lines
      {Sjis("表示\r\n予定"), Sjis("表示\r\n予定\r\n")},  // trail bytes 0x5C and 0x5C stay
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteBytes(dir / "A.TXT", c.file);
    const DetailLoad loaded = LoadDetailText(dir / "A.TXT");
    EXPECT_EQ(loaded.status, DetailLoadStatus::Loaded) << c.file;
    EXPECT_EQ(loaded.text, c.text) << c.file;
  }
}

// The limit is exclusive: 29999 bytes load, 30000 do not, and a refused file yields no partial
// text.
TEST(LoadDetailText, FilesOf30000BytesOrMoreAreRefused) {
  TempDir dir;
  WriteBytes(dir / "A.TXT", std::string(29999, 'x'));
  EXPECT_EQ(LoadDetailText(dir / "A.TXT").status, DetailLoadStatus::Loaded);
  WriteBytes(dir / "A.TXT", std::string(30000, 'x'));
  const DetailLoad refused = LoadDetailText(dir / "A.TXT");
  EXPECT_EQ(refused.status, DetailLoadStatus::TooLarge);
  EXPECT_EQ(refused.text, "");
}

TEST(LoadDetailText, SomethingThatCannotBeReadIsNotAnEmptyText) {
  TempDir dir;
  // A directory under the file's name exists but cannot be read as a text, which must not pass for
  // NoFile or for an empty file.
  std::filesystem::create_directory(dir / "A.TXT");
  EXPECT_EQ(LoadDetailText(dir / "A.TXT").status, DetailLoadStatus::Unreadable);
}

TEST(DetailText, ALinkInTheFolderIsNeitherReadNorWrittenThrough) {
  TempDir dir;
  WriteBytes(dir / "passwd", "root:x:0:0\n");
  std::filesystem::create_directory(dir / "vorn");
  // A relative link target is resolved from the link's own folder, so this leads to passwd one
  // level above vorn. B.TXT points at a name that does not exist, and a save that followed it
  // would create that file.
  std::filesystem::create_symlink("../passwd", dir / "vorn" / "A.TXT");
  std::filesystem::create_symlink("../new", dir / "vorn" / "B.TXT");
  EXPECT_EQ(LoadDetailText(dir / "vorn" / "A.TXT").status, DetailLoadStatus::Unreadable);
  EXPECT_EQ(LoadDetailText(dir / "vorn" / "B.TXT").status, DetailLoadStatus::Unreadable);
  EXPECT_EQ(save_detail_text(dir / "vorn" / "A.TXT", "text"), DetailSaveStatus::WriteFailed);
  EXPECT_EQ(save_detail_text(dir / "vorn" / "B.TXT", "text"), DetailSaveStatus::WriteFailed);
  EXPECT_EQ(ReadBytes(dir / "passwd"), "root:x:0:0\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "vorn" / "A.TXT"));
}

// The extra CR LF is added whatever the text ends with, so a text that already ends its last line
// gains an empty one, and an empty text becomes a file of 2 bytes.
TEST(SaveDetailText, WritesTheTextAndOneMoreCrLf) {
  TempDir dir;
  EXPECT_EQ(save_detail_text(dir / "A.TXT", "one\r\ntwo\r\n"), DetailSaveStatus::Saved);
  EXPECT_EQ(ReadBytes(dir / "A.TXT"), "one\r\ntwo\r\n\r\n");
  EXPECT_EQ(save_detail_text(dir / "A.TXT", ""), DetailSaveStatus::Saved);
  EXPECT_EQ(ReadBytes(dir / "A.TXT"), "\r\n");
}

// The limit counts the bytes of the file to be written, so a saved file is always loadable.
TEST(SaveDetailText, RefusesAFileOf30000BytesAndWritesNothing) {
  TempDir dir;
  WriteBytes(dir / "A.TXT", "old\r\n");
  // The added CR LF counts: 29997 + 2 = 29999 is still under the limit, 29998 + 2 = 30000 is not.
  EXPECT_FALSE(DetailTextTooLarge(std::string(29997, 'x')));
  EXPECT_TRUE(DetailTextTooLarge(std::string(29998, 'x')));
  // Bytes, not characters: 14999 double-byte characters make 29998 bytes.
  std::string kanji;
  // 14998 characters of 2 bytes make 29996, or 29998 with the CR LF; one more character makes
  // 30000 and is refused.
  for (int i = 0; i < 14998; ++i) kanji += Sjis("漢");
  EXPECT_FALSE(DetailTextTooLarge(kanji));
  EXPECT_TRUE(DetailTextTooLarge(kanji + Sjis("漢")));
  EXPECT_EQ(save_detail_text(dir / "A.TXT", std::string(29998, 'x')), DetailSaveStatus::TooLarge);
  EXPECT_EQ(ReadBytes(dir / "A.TXT"), "old\r\n");

  EXPECT_EQ(save_detail_text(dir / "A.TXT", std::string(29997, 'x')), DetailSaveStatus::Saved);
  EXPECT_EQ(std::filesystem::file_size(dir / "A.TXT"), 29999u);
  EXPECT_EQ(LoadDetailText(dir / "A.TXT").status, DetailLoadStatus::Loaded);
}

TEST(SaveDetailText, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  TempDir dir;
  const auto folder = dir / "vorn";
  std::filesystem::create_directory(folder);
  // A directory where the file should be: the rename over it fails.
  std::filesystem::create_directory(folder / "A.TXT");
  // The file inside shows that the directory was left as it was.
  WriteBytes(folder / "A.TXT" / "inside", "kept");
  EXPECT_EQ(save_detail_text(folder / "A.TXT", "new"), DetailSaveStatus::WriteFailed);
  EXPECT_EQ(ReadBytes(folder / "A.TXT" / "inside"), "kept");
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++entries;
  }
  // The one entry is the directory A.TXT itself; a forgotten temporary file would make it two.
  EXPECT_EQ(entries, 1);
  // A folder that is gone.
  EXPECT_EQ(save_detail_text(dir / "gone" / "A.TXT", "new"), DetailSaveStatus::WriteFailed);
}

TEST(SaveDetailText, AnyFailingFileOperationLeavesTheOldTextOrTheNewOne) {
  // Each run starts from a fresh folder and fails operation k. A run whose k lies past the last
  // operation has no failure and must save.
  const int failing = testing::ForEveryFailingOperation([](int k) {
    TempDir dir;
    WriteBytes(dir / "A.TXT", "old\r\n");
    testing::FailingDevice device(k);
    const DetailSaveStatus status = save_detail_text(dir / "A.TXT", "new text");
    EXPECT_EQ(ReadBytes(dir / "A.TXT"), status == DetailSaveStatus::Saved ? "new text\r\n" : "old\r\n")
        << "k=" << k;
    // A save may claim success only if no operation failed, and must report every failure, even
    // one that leaves the old text intact.
    EXPECT_EQ(status == DetailSaveStatus::Saved, !device.Failed()) << "k=" << k;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "k=" << k;
    return device.Failed();
  });
  // Guards against the loop passing because the save hardly went through the device at all.
  EXPECT_GE(failing, 3);
}

TEST(DetailLineEnds, ConvertBetweenWidgetAndFile) {
  EXPECT_EQ(ToCrLf("a\nb\n"), "a\r\nb\r\n");
  // CR LF becomes one LF, not two, while a CR or LF on its own also becomes one.
  EXPECT_EQ(ToLf("a\r\nb\rc\nd"), "a\nb\nc\nd");
  EXPECT_EQ(ToLf(ToCrLf("x\n\ny")), "x\n\ny");
}

TEST(FirstCharWithoutCp932, FindsTheCharacterTheFileCannotHold) {
  EXPECT_EQ(FirstCharWithoutCp932("abc 漢字～"), std::nullopt);
  // The literal is split because "b" is a hex digit and would be taken into the \x80 escape. The
  // euro sign cannot be held either, but only the first such character is returned, as its whole
  // UTF-8 sequence.
  EXPECT_EQ(FirstCharWithoutCp932("a\xF0\x9F\x98\x80" "b\xE2\x82\xAC"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(FirstCharWithoutCp932("ok \xE2\x82\xAC"), "\xE2\x82\xAC");  // the euro sign
}

TEST(DetailMessages, Texts) {
  EXPECT_EQ(messages::DetailFileTooLarge("/p/vorn/ABC.TXT"),
            "サイズが大きすぎて、読み込めません。\n/p/vorn/ABC.TXT "
            "をエディタ等を使って、サイズを小さくしてください。");
  EXPECT_EQ(messages::kDetailTextTooLarge, "サイズが大きすぎます。");
}

}  // namespace
}  // namespace vorn::ledger
