/*
 * Checks how the folder of the last written file is kept in the settings and offered again as the
 * start of the next choice, with a home folder as the fallback when the stored one is of no use.
 */
#include "tools/last_folder.h"

#include <gtest/gtest.h>

#include "../ledger/ledger_test_support.h"

namespace vorn::tools {
namespace {

using ledger::keys::TextFolder;

class LastFolder : public ::testing::Test {
 protected:
  testing::TempDir dir_;
  ledger::Settings settings_{dir_ / "VORN_E.INI"};
  // Never created on disk, so StartFolder must return it without testing that it exists.
  std::filesystem::path home_ = dir_ / "home";
};

TEST_F(LastFolder, TheFolderLastWrittenToIsWhereTheNextChoiceOpens) {
  std::filesystem::create_directories(dir_ / "out" / "日本語");
  EXPECT_EQ(StartFolder(settings_, TextFolder, home_), home_);
  // The path of the file is passed, but only its parent folder is stored.
  ASSERT_TRUE(RememberFolderOf(settings_, TextFolder, dir_ / "out" / "日本語" / "list.txt"));
  EXPECT_EQ(StartFolder(settings_, TextFolder, home_), dir_ / "out" / "日本語");
  EXPECT_EQ(settings_.Read(TextFolder), testing::Sjis((dir_ / "out" / "日本語").string()));
}

TEST_F(LastFolder, AFolderThatIsGoneOrNoFolderOpensAtHome) {
  // A missing folder, a path that names a file and a relative path all count as no folder.
  for (const std::string& stored : {(dir_ / "gone").string(), (dir_ / "VORN_E.INI").string(),
                                   std::string("relative/out")}) {
    ASSERT_TRUE(settings_.Write(TextFolder, stored));
    EXPECT_EQ(StartFolder(settings_, TextFolder, home_), home_) << stored;
  }
}

// What the settings could not give back whole is not kept; the stored folder stays.
TEST_F(LastFolder, AFolderTheSettingsCannotHoldIsNotKept) {
  std::filesystem::create_directories(dir_ / "kept");
  ASSERT_TRUE(RememberFolderOf(settings_, TextFolder, dir_ / "kept" / "a.txt"));
  const std::filesystem::path not_kept[] = {
      dir_ / "emoji \xF0\x9F\x98\x80" / "a.txt",
      dir_ / std::string(static_cast<size_t>(TextFolder.buffer), 'x') / "a.txt",
      dir_ / "trailing " / "a.txt",
  };
  for (const auto& path : not_kept) {
    // Returns true although nothing is stored: skipping such a folder is not treated as a failed
    // write.
    EXPECT_TRUE(RememberFolderOf(settings_, TextFolder, path)) << path;
    EXPECT_EQ(StartFolder(settings_, TextFolder, home_), dir_ / "kept") << path;
  }
}

}  // namespace
}  // namespace vorn::tools
