// Every whole-file rewrite of the ledger folder under a device that fails its k-th
// operation, for every k: the old file or the new one remains, never a torn one, nothing
// temporary stays behind, and the user is told when the change did not happen.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "ledger/ledger.h"
#include "ledger/program_dir.h"
#include "ledger/settings.h"
#include "ledger_test_support.h"
#include "platform/scripted_prompter.h"
#include "support/failing_device.h"

namespace vorn::ledger {
namespace {

using platform::Answer;
using testing::FailingDevice;
using testing::ForEveryFailingOperation;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Sorted because directory iteration has no fixed order and the tests compare whole lists.
std::vector<std::string> FolderNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Records are numbered from 1, so deleting record 1 takes AAA away and leaves BBB. The file must
// match the returned value exactly: the new bytes for true, the old bytes for false.
TEST(FailingDevice, ADeletionIsMadeWholeOrNotAtAll) {
  const std::string before = Bytes({Rec("AAA"), Rec("BBB")});
  const std::string after = Bytes({Rec("BBB")});
  const int failing = ForEveryFailingOperation([&](int k) {
    TempDir dir;
    WriteBytes(dir / "vorn.dat", before);
    platform::ScriptedPrompter prompter;
    Ledger ledger(dir.path(), "vorn.dat");
    ledger.Open(prompter, platform::NoUiHooks());
    // Made only after Open, so that k counts the operations of the deletion and not those of
    // opening the ledger.
    FailingDevice device(k);
    const bool deleted = ledger.DeleteRecord(1, prompter, platform::NoUiHooks());
    EXPECT_EQ(ReadBytes(dir / "vorn.dat"), deleted ? after : before) << "k=" << k;
    // A message appears exactly when the deletion failed; a success stays silent.
    EXPECT_EQ(prompter.MessageTexts().empty(), deleted) << "k=" << k;
    // The detail folder and the lock file belong to the open ledger and are expected; any further
    // name would be a leftover temporary file.
    EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"vorn", "vorn.dat", "vorn.dat.lock"})) << "k=" << k;
    return device.Failed();
  });
  EXPECT_GE(failing, 3);  // open, write, flush, rename
}

TEST(FailingDevice, AConversionKeepsTheOldFileUntilTheNewOneIsWhole) {
  // One record of the old format, 8 + 20 + 26 + 1 = 55 bytes: ID, handle, memo and a final digit,
  // with no date. The converted record therefore gets a date whose digits are all blank, only the
  // separators being filled in.
  std::string old = "AAA     ";
  old += std::string(20, 'h') + std::string(26, 'm') + "0";
  const std::string converted = Bytes({Rec("AAA", std::string(20, 'h'), std::string(26, 'm'), "0",
                                           "    -  -     :  :  ")});
  const int failing = ForEveryFailingOperation([&](int k) {
    TempDir dir;
    WriteBytes(dir / "vorn.dat", old);
    platform::ScriptedPrompter prompter;
    Ledger ledger(dir.path(), "vorn.dat");
    FailingDevice device(k);
    // Called directly, without Open, so neither a lock file nor a detail folder appears among the
    // names checked below.
    ledger.ConvertOldFormat(prompter);
    const std::string now = ReadBytes(dir / "vorn.dat");
    EXPECT_TRUE(now == old || now == converted) << "k=" << k;
    // New contents in the data file imply a complete backup, so the backup has to be finished
    // before the data file is replaced.
    if (now == converted) {
      EXPECT_EQ(ReadBytes(dir / "VORN.BAK"), old) << "k=" << k;
    }
    if (now == old) {
      // The reason is the failed operation's: a full disk for a write, else an I/O error.
      const std::string reason = std::strerror(device.LastFailure() == ledger::FileOp::Write ? ENOSPC : EIO);
      EXPECT_EQ(prompter.MessageTexts().back(), (dir / "vorn.dat").string() + " を変換できませんでした。\n" +
                                                    reason + "\nデータファイルは変更されていません。")
          << "k=" << k;
    }
    for (const auto& name : FolderNames(dir.path())) {
      EXPECT_TRUE(name == "vorn.dat" || name == "VORN.BAK") << name << " k=" << k;
    }
    // A failure after the backup step leaves a backup beside the unconverted file. That is
    // allowed, but it must be a whole copy and never a partial one.
    if (std::filesystem::exists(dir / "VORN.BAK")) {
      EXPECT_EQ(ReadBytes(dir / "VORN.BAK"), old) << "k=" << k;
    }
    return device.Failed();
  });
  EXPECT_GE(failing, 8);  // the backup and the converted file: open, write, flush, rename each
}

// An earlier VORN.BAK is moved to VORN.BAK.1 before the new backup takes its name. If that move is
// what fails, the earlier backup must still be under its first name.
TEST(FailingDevice, AConversionNeverWritesOverAnEarlierBackup) {
  std::string old = "AAA     ";
  old += std::string(20, 'h') + std::string(26, 'm') + "0";
  const int failing = ForEveryFailingOperation([&](int k) {
    TempDir dir;
    WriteBytes(dir / "vorn.dat", old);
    WriteBytes(dir / "VORN.BAK", "earlier backup");
    platform::ScriptedPrompter prompter;
    Ledger ledger(dir.path(), "vorn.dat");
    FailingDevice device(k);
    ledger.ConvertOldFormat(prompter);
    // Tells which side of the move the run stopped on, and so where the earlier backup has to be
    // found.
    const bool kept_aside = std::filesystem::exists(dir / "VORN.BAK.1");
    EXPECT_EQ(ReadBytes(dir / (kept_aside ? "VORN.BAK.1" : "VORN.BAK")), "earlier backup") << "k=" << k;
    if (ReadBytes(dir / "vorn.dat") == old) {
      const std::string reason = std::strerror(device.LastFailure() == ledger::FileOp::Write ? ENOSPC : EIO);
      EXPECT_EQ(prompter.MessageTexts().back(), (dir / "vorn.dat").string() + " を変換できませんでした。\n" +
                                                    reason + "\nデータファイルは変更されていません。")
          << "k=" << k;
    }
    return device.Failed();
  });
  EXPECT_GE(failing, 9);  // the move of the earlier backup, then the backup and the converted file
}

TEST(FailingDevice, TheOldSettingsFileStaysUntilItsNewNameHoldsIt) {
  const std::string old = "[System]\r\nTopWindow=0\r\n";
  const int failing = ForEveryFailingOperation([&](int k) {
    TempDir dir;
    WriteBytes(dir / "VORN.INI", old);
    // The new name is already taken by different contents, so the test can tell a replaced file
    // from one left alone.
    WriteBytes(dir / "VORN_E.INI", "[System]\r\n");
    FailingDevice device(k);
    MigrateSettingsFile(dir.path());
    // The old name disappearing is the sign of success, and from then on the new name must hold
    // the old file's bytes. Otherwise both files are as they were.
    const bool moved = !std::filesystem::exists(dir / "VORN.INI");
    EXPECT_EQ(ReadBytes(dir / "VORN_E.INI"), moved ? old : "[System]\r\n") << "k=" << k;
    // One file after the move and two without it; a temporary file would raise either count.
    EXPECT_EQ(FolderNames(dir.path()).size(), moved ? 1u : 2u) << "k=" << k;
    return device.Failed();
  });
  EXPECT_GE(failing, 3);
}

// Both keys go in one batch and so appear together or not at all. On failure the callback is
// called once for the batch, not once for each key.
TEST(FailingDevice, ASettingsWriteKeepsTheOldFileAndSaysSo) {
  const std::string before = "[System]\r\nDataFileName=vorn.dat\r\n";
  const int failing = ForEveryFailingOperation([&](int k) {
    TempDir dir;
    WriteBytes(dir / "VORN_E.INI", before);
    Settings settings(dir / "VORN_E.INI");
    std::vector<std::string> told;
    settings.OnWriteFailure([&](const std::string& message) { told.push_back(message); });
    FailingDevice device(k);
    const bool written = settings.Write(SettingsBatch().Set("System", "A", "1").Set("Window", "B", "2"));
    const std::string now = ReadBytes(dir / "VORN_E.INI");
    // A joins the section that is already there, while Window is new and is added at the end after
    // a blank line. The existing line keeps its bytes.
    EXPECT_EQ(now, written ? before + "A=1\r\n\r\n[Window]\r\nB=2\r\n" : before) << "k=" << k;
    EXPECT_EQ(told.size(), written ? 0u : 1u) << "k=" << k;
    EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"VORN_E.INI"}) << "k=" << k;
    return device.Failed();
  });
  EXPECT_GE(failing, 3);
}

}  // namespace
}  // namespace vorn::ledger
