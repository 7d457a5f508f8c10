/*
 * Checks how the plus word goes from the dialog's answers to stored settings, then onto an ID. A
 * successful save must show in both the settings file and the options, and a failed one must be
 * reported once.
 */
#include "mainwin/plus_word.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vorn::mainwin {
namespace {

using testing::Sjis;

TEST(PlusWordSetting, TheWordIsTrimmedAndTheChoicesAreDigits) {
  // Sjis turns the literal into CP932 bytes, so the trim must drop the outer blanks and leave the
  // double-byte characters whole.
  const PlusWordSetting s = PlusWordFromDialog(Sjis("  ＴＯ "), true, true);
  EXPECT_EQ(s.word, Sjis("ＴＯ"));
  EXPECT_EQ(s.position, 1);
  EXPECT_EQ(s.space, 1);
  const PlusWordSetting plain = PlusWordFromDialog("", false, false);
  EXPECT_EQ(plain.word, "");
  EXPECT_EQ(plain.position, 0);
  EXPECT_EQ(plain.space, 0);
}

TEST(PlusWordSetting, SavedToMemoryAndTheSettingsFileInOneWrite) {
  testing::TempDir dir;
  ledger::Settings settings(dir / "VORN_E.INI");
  ledger::Options options;
  ASSERT_TRUE(SavePlusWord({"ab", 1, 1}, settings, options));
  EXPECT_EQ(testing::ReadBytes(settings.path()), "[System]\r\nPlusWord=ab\r\nPlusPosition=1\r\nPlusSp=1\r\n");
  EXPECT_EQ(options.PlusWord, "ab");
  EXPECT_EQ(options.PlusPosition, 1);
  EXPECT_EQ(options.PlusSpace, 1);
  EXPECT_EQ(WithPlusWord("PCA00001", options.PlusWord, options.PlusPosition, options.PlusSpace),
            "PCA00001 ab");

  // A directory under the settings file's name makes the next write fail.
  std::filesystem::remove(settings.path());
  std::filesystem::create_directory(settings.path());
  int reports = 0;
  settings.OnWriteFailure([&](const std::string&) { ++reports; });
  EXPECT_FALSE(SavePlusWord({"", 0, 0}, settings, options));
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(options.PlusWord, "");  // memory follows the dialog all the same
}

}  // namespace
}  // namespace vorn::mainwin
