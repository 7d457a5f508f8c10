/*
 * Checks which stored data file names the ledger accepts and what it does with one it refuses. The
 * first test puts names straight to IsSafeDataFileName. The second gives refused names to a Ledger
 * over a temporary folder holding a one-record vorn.dat, opens it, and then looks at the
 * prompter's message and at the file and folder the ledger settled on.
 */
#include "ledger/data_file_name.h"

#include <gtest/gtest.h>

#include "ledger/ledger.h"
#include "ledger_test_support.h"
#include "platform/scripted_prompter.h"

namespace vorn::ledger {
namespace {

using testing::TempDir;
using testing::WriteBytes;

TEST(DataFileName, OnlyABareDatNameInsideTheFolderIsSafe) {
  struct Case {
    // Held as std::string because one case has a NUL inside: built with its length, 7, it keeps
    // all its bytes, where a plain char pointer would end after "a".
    std::string name;
    bool safe;
  } cases[] = {
      {"vorn.dat", true},       {"VORN.DAT", true},       {"other.Dat", true},
      {"a..b.dat", true},       {"名簿.dat", true},       {"my file.dat", true},
      {"vorn.txt", false},      {"vorn.dat.bak", false},  {"dat", false},
      {".dat", false},          {"..dat", false},         {"...dat", false},
      {"../escaped.dat", false}, {"/tmp/abs.dat", false}, {"sub\\x.dat", false},
      {"a\tb.dat", false},      {"a\x7f.dat", false},     {std::string("a\0b.dat", 7), false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSafeDataFileName(c.name), c.safe) << c.name;
}

// A stored name that would leave the program folder gives a warning naming it, and the
// default file is used instead; the value stays in the settings file.
TEST(DataFileName, AnUnsafeStoredNameFallsBackToTheDefault) {
  // Each name gets its own folder and prompter, so the single warning expected below belongs to
  // that name alone.
  for (const std::string stored : {"../escaped.dat", "/tmp/abs.dat", "...dat", "list.txt"}) {
    TempDir dir;
    WriteBytes(dir / "vorn.dat", Rec("AAA").ToBytes());
    platform::ScriptedPrompter prompter;
    Ledger ledger(dir.path(), stored);
    ASSERT_EQ(ledger.Open(prompter, platform::NoUiHooks()), LoadResult::Loaded) << stored;
    EXPECT_EQ(prompter.MessageTexts(),
              std::vector<std::string>{"設定ファイルのデータファイル名「" + stored +
                                       "」は使用できません。\nvorn.dat を使用します。"});
    EXPECT_EQ(prompter.boxes()[0].icon, platform::Icon::Warning);
    EXPECT_EQ(ledger.DataFileName(), "vorn.dat");
    EXPECT_EQ(ledger.RecordCount(), 1);
    // The detail folder follows the name in use, not the stored one.
    EXPECT_EQ(ledger.DetailFolder(), dir / "vorn");
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escaped.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir / ".."/ "escaped"));
  }
}

}  // namespace
}  // namespace vorn::ledger
