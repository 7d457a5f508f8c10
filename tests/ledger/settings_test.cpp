/*
 * Checks the INI settings file down to its bytes, and then the helpers around it: fonts, options,
 * the rename of an old file, the choice of program folder, file lookup without regard to case, and
 * the group symbols. A typical Settings test writes through typed keys, compares the raw file and
 * reads the values back; others put raw bytes in the file first. The lock wait mode and the
 * environment variables that two tests change belong to the whole process, not to a test's
 * temporary directory.
 */
#include "ledger/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "ledger/font_setting.h"
#include "ledger/marks.h"
#include "ledger/options.h"
#include "ledger/program_dir.h"
#include "support/test_support.h"

namespace vorn::ledger {
namespace {

using testing::ReadBytes;
using testing::Sjis;
using testing::TempDir;
using testing::WriteBytes;

TEST(Settings, NoFileGivesTheDefaultsAndTheFirstWriteCreatesIt) {
  TempDir dir;
  Settings s(dir / "VORN_E.INI");
  EXPECT_EQ(s.Read(keys::TopWindow), 1);
  EXPECT_EQ(s.Read(keys::LogListHeight), 1944);
  EXPECT_EQ(s.Read(keys::DetailFontName), Sjis("ＭＳ ゴシック"));
  EXPECT_EQ(s.Read(keys::IDFont), "-2147483640");
  EXPECT_FALSE(std::filesystem::exists(s.path()));
  ASSERT_TRUE(s.Write(keys::TopWindow, 0));
  EXPECT_EQ(ReadBytes(s.path()), "[System]\r\nTopWindow=0\r\n");
  EXPECT_EQ(s.Read(keys::TopWindow), 0);
}

TEST(Settings, ValuesRoundTripAsStored) {
  TempDir dir;
  Settings s(dir / "VORN_E.INI");
  s.Write(keys::LogListHandle, -1);
  s.Write(keys::HpVan, 1);
  s.Write(keys::IDFont, "-2147483640");
  s.Write(keys::MainTop, 1200);
  EXPECT_EQ(s.Read(keys::LogListHandle), -1);
  EXPECT_EQ(s.Read(keys::HpVan), 1);
  EXPECT_EQ(s.Read(keys::IDFont), "-2147483640");
  // Sections stand in the order of their first write, with a blank line before each later one.
  EXPECT_EQ(ReadBytes(s.path()),
            "[System]\r\nLogListHandle=-1\r\nHP/VAN=1\r\n\r\n[Color]\r\nIDFont=-2147483640\r\n"
            "\r\n[Window]\r\nMainTop=1200\r\n");
}

TEST(Settings, HoldsAKeyOnlyOnceItIsWrittenWhateverItsValue) {
  TempDir dir;
  Settings s(dir / "VORN_E.INI");
  EXPECT_FALSE(s.Holds(keys::MainTop));
  // A value that is no number still counts: Holds asks whether the key is there, not whether its
  // value can be used.
  WriteBytes(s.path(), "[window]\r\nmaintop=x\r\n");
  EXPECT_TRUE(s.Holds(keys::MainTop));  // the key's name matches without regard to case
  EXPECT_FALSE(s.Holds(keys::MainLeft));
  s.Write(keys::MainLeft, 0);
  EXPECT_TRUE(s.Holds(keys::MainLeft));
}

TEST(Settings, ABatchWritesWhatSuccessiveWritesWouldInOneRewrite) {
  TempDir dir;
  Settings one_by_one(dir / "a.ini");
  one_by_one.Write(keys::LogListLeft, 10);
  one_by_one.Write(keys::TipHelp, 0);
  // The repeated key ends with its last value, 20. Comparing the whole files also catches a
  // difference in the order of keys.
  one_by_one.Write(keys::LogListLeft, 20);
  Settings batched(dir / "b.ini");
  ASSERT_TRUE(batched.Write(
      SettingsBatch().Set(keys::LogListLeft, 10).Set(keys::TipHelp, 0).Set(keys::LogListLeft, 20)));
  EXPECT_EQ(ReadBytes(batched.path()), ReadBytes(one_by_one.path()));
}

TEST(Settings, AFailedWriteIsReportedOnceWithTheSystemsReason) {
  TempDir dir;
  WriteBytes(dir / "not-a-folder", "x");
  // A plain file stands where a folder is needed, so the write fails with ENOTDIR. The batch of
  // two keys is one attempt and gives one report; the next write gives another.
  Settings s(dir / "not-a-folder" / "VORN_E.INI");
  std::vector<std::string> reports;
  s.OnWriteFailure([&](const std::string& message) { reports.push_back(message); });
  EXPECT_FALSE(s.Write(SettingsBatch().Set(keys::MainLeft, 1).Set(keys::MainTop, 2)));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "設定ファイル「VORN_E.INI」に書き込めませんでした。\n" +
                            std::string(std::strerror(ENOTDIR)) +
                            "\n変更した設定は、次回の起動時には元に戻ります。");
  EXPECT_FALSE(s.Write(keys::TipHelp, 0));
  EXPECT_EQ(reports.size(), 2u);
}

// A process on another data file of the folder writes the same settings file: the file's own
// lock keeps the two apart, besides each ledger's.
TEST(Settings, AWriteWaitsForAnotherDataFilesWriterOfTheSameFile) {
  TempDir dir;
  // Without this the write below would wait for a lock that this same thread holds, and the test
  // would never end.
  SetLockWait({.wait = false, .on_waiting = {}});
  // The settings object is given this data file's lock, which is free, and must still be stopped
  // by the one on VORN_E.INI.
  FolderLock club(dir / "club.dat");
  Settings s(dir / "VORN_E.INI");
  s.UseLock(&club);
  std::vector<std::string> reports;
  s.OnWriteFailure([&](const std::string& message) { reports.push_back(message); });
  {
    FolderLock others(dir / "VORN_E.INI");  // the writer using vorn.dat, in another process
    const FolderLock::Hold writing(others, LockMode::Exclusive);
    ASSERT_TRUE(writing);
    EXPECT_FALSE(s.Write(keys::MainTop, 7));
  }
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "設定ファイル「VORN_E.INI」に書き込めませんでした。\n" + (dir / "VORN_E.INI").string() +
                            " は、ほかのプログラムが使用中です。\n変更した設定は、次回の起動時には元に戻ります。");
  EXPECT_TRUE(s.Write(keys::MainTop, 7));
  EXPECT_EQ(s.Read(keys::MainTop), 7);
  // The mode is global, so it goes back to its default for the tests that follow.
  SetLockWait({});
}

TEST(Settings, ALinkedFileIsWrittenThroughAndAnUnreadableOneIsNeverReplaced) {
  TempDir dir;
  std::filesystem::create_directory(dir / "sync");
  WriteBytes(dir / "sync" / "VORN_E.INI", "[Window]\r\nMainLeft=5\r\n");
  std::filesystem::create_symlink("sync/VORN_E.INI", dir / "VORN_E.INI");
  Settings s(dir / "VORN_E.INI");
  // The link must stay a link and its target take the new key. Putting a file in the link's place
  // would leave the target with the old settings.
  EXPECT_TRUE(s.Write(keys::MainTop, 7));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "VORN_E.INI"));
  EXPECT_EQ(ReadBytes(dir / "sync" / "VORN_E.INI"), "[Window]\r\nMainLeft=5\r\nMainTop=7\r\n");

  std::vector<std::string> reports;
  const auto failure = [](std::string_view reason) {
    return "設定ファイル「VORN_E.INI」に書き込めませんでした。\n" + std::string(reason) +
           "\n変更した設定は、次回の起動時には元に戻ります。";
  };
  std::filesystem::remove(dir / "sync" / "VORN_E.INI");
  ASSERT_EQ(::mkfifo((dir / "sync" / "VORN_E.INI").c_str(), 0600), 0);
  s.OnWriteFailure([&](const std::string& message) { reports.push_back(message); });
  EXPECT_FALSE(s.Write(keys::MainTop, 8));
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "sync" / "VORN_E.INI"));

  // Unreadable only for another user: root reads whatever the mode says.
  if (::geteuid() != 0) {
    // Mode 0200 allows writing but not reading. Rewriting the file without knowing its old content
    // would lose MainLeft, so the write has to be refused. The mode is set back before the bytes
    // are compared.
    std::filesystem::remove(dir / "sync" / "VORN_E.INI");
    WriteBytes(dir / "sync" / "VORN_E.INI", "[Window]\r\nMainLeft=5\r\n");
    ::chmod((dir / "sync" / "VORN_E.INI").c_str(), 0200);
    EXPECT_FALSE(s.Write(keys::MainTop, 9));
    ::chmod((dir / "sync" / "VORN_E.INI").c_str(), 0600);
    EXPECT_EQ(ReadBytes(dir / "sync" / "VORN_E.INI"), "[Window]\r\nMainLeft=5\r\n");
    EXPECT_EQ(reports.back(), failure(std::strerror(EACCES)));
  }
  // The first report is the FIFO's; checking it outside the block above covers a run as root too.
  EXPECT_EQ(reports.front(), failure("Not a regular file"));
}

TEST(Settings, AFontRoundTripsThroughItsKeys) {
  TempDir dir;
  Settings s(dir / "VORN_E.INI");
  platform::FontChoice font = ReadFont(s, keys::DetailFont);
  EXPECT_EQ(font.family, "ＭＳ ゴシック");
  EXPECT_EQ(font.point_size, 16);
  // 0x80000008 is 2147483656; the same 32 bits read as signed give -2147483640, the form in which
  // IDFont is stored.
  EXPECT_EQ(font.color, 0x80000008LL);
  // The fields are family, size, bold, italic, underline, strikeout and colour. True is stored as
  // -1, and the colour goes to a section of its own.
  font = {"IPAGothic", 10.5, true, false, true, false, 255};
  ASSERT_TRUE(WriteFont(s, keys::DetailFont, font));
  EXPECT_EQ(ReadBytes(s.path()),
            "[System]\r\nDetailFontName=IPAGothic\r\nDetailFontSize=10.5\r\nDetailFontBold=-1\r\n"
            "DetailFontItalic=0\r\nDetailFontUnderline=-1\r\nDetailFontStrikethru=0\r\n\r\n"
            "[Color]\r\nDetailForeColor=255\r\n");
  const platform::FontChoice back = ReadFont(s, keys::DetailFont);
  EXPECT_EQ(back.point_size, 10);  // read as an integer
  EXPECT_TRUE(back.bold && back.underline && !back.italic && !back.strikeout);
  EXPECT_EQ(back.color, 255);
  ASSERT_TRUE(WriteFont(s, keys::DetailViewFont, font));
  EXPECT_EQ(s.Read(keys::DetailViewFontSize), 10);
}

TEST(Settings, StringsAreCutToTheirBuffer) {
  TempDir dir;
  Settings s(dir / "VORN_E.INI");
  s.Write(keys::DetailFontName, std::string(40, 'F'));
  EXPECT_EQ(s.Read(keys::DetailFontName), std::string(29, 'F'));
  s.Write(keys::DataFileName, std::string(60, 'd') + ".dat");
  EXPECT_EQ(s.Read(keys::DataFileName).size(), 49u);
  // 28 single bytes and a two-byte character make 30. A cut at 29 would leave the lead byte alone,
  // so the whole character goes.
  s.Write(keys::DetailFontName, std::string(28, 'F') + Sjis("ア"));  // never half a character
  EXPECT_EQ(s.Read(keys::DetailFontName), std::string(28, 'F'));
}

TEST(Settings, ToleratesWhatHandsAndOtherProgramsLeaveInTheFile) {
  TempDir dir;
  WriteBytes(dir / "VORN_E.INI",
             "garbage line\n[system]\n  topwindow = 0 \nnot a key\nTipHelp=abc\n"
             "[System]\nTopWindow=1\nDateOverWrite=7\n; comment\n[Window]\nMainTop=99");
  Settings s(dir / "VORN_E.INI");
  EXPECT_EQ(s.Read(keys::TopWindow), 0);      // the first section and key of a name win
  EXPECT_EQ(s.Read(keys::TipHelp), 1);        // no number: the default
  EXPECT_EQ(s.Read(keys::DateOverWrite), 0);  // only the first [System] counts
  EXPECT_EQ(s.Read(keys::MainTop), 99);       // no final newline
  ASSERT_TRUE(s.Write(keys::MainLeft, 5));
  ASSERT_TRUE(s.Write(keys::TopWindow, 1));
  // Line ends become CR LF, and the changed line takes the key's own spelling in the first
  // [system] section. Lines that are no settings, and the repeated section, keep their places.
  EXPECT_EQ(ReadBytes(dir / "VORN_E.INI"),
            "garbage line\r\n[system]\r\nTopWindow=1\r\nnot a key\r\nTipHelp=abc\r\n"
            "[System]\r\nTopWindow=1\r\nDateOverWrite=7\r\n; comment\r\n[Window]\r\nMainTop=99\r\n"
            "MainLeft=5\r\n");
}

TEST(Settings, OptionsReadTheirDefaultsAndTheStoredMinusOneDate) {
  TempDir dir;
  Settings s(dir / "VORN_E.INI");
  Options o = ReadOptions(s);
  EXPECT_EQ(o.TopWindowOn, 1);
  EXPECT_EQ(o.rules.LogListMemoSave, -1);
  EXPECT_EQ(o.rules.LogListOverWrite, -1);
  EXPECT_EQ(o.rules.LogListHandle, 0);
  s.Write(keys::LogListDateSave, -1);
  s.Write(keys::TopWindow, 5);
  o = ReadOptions(s);
  // Stored numbers do not pass straight through ReadOptions: here -1 becomes 0, while the -1 of
  // LogListMemoSave above stays, and a TopWindow of 5 becomes 1.
  EXPECT_EQ(o.rules.LogListDateSave, 0);
  EXPECT_EQ(o.TopWindowOn, 1);
}

TEST(Settings, TheOldSettingsFileMovesToItsNewName) {
  TempDir dir;
  WriteBytes(dir / "VORN.INI", "[System]\r\nTopWindow=0\r\n");
  const auto path = MigrateSettingsFile(dir.path());
  EXPECT_EQ(path, dir / "VORN_E.INI");
  EXPECT_FALSE(std::filesystem::exists(dir / "VORN.INI"));
  EXPECT_EQ(Settings(path).Read(keys::TopWindow), 0);
}

// A portable copy keeps its files beside it; every other copy, a build folder among them,
// keeps them in the user's data folder.
TEST(ProgramDirTest, TheOptionThenAPortableCopyThenTheUsersDataFolder) {
  TempDir data_home;
  TempDir exe;
  setenv("XDG_DATA_HOME", data_home.path().c_str(), 1);
  EXPECT_EQ(ProgramDir("/usr/bin/vornbook", exe.path()), exe.path());

  EXPECT_EQ(ProgramDir(exe / "vornbook", std::nullopt), data_home / "vornbook");
  // The call above created the folder, and it is open to its owner alone (mode 0700).
  const auto perms = std::filesystem::status(data_home / "vornbook").permissions();
  EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
  WriteBytes(exe / "club.dat", "");  // only reachable through a settings file
  EXPECT_EQ(ProgramDir(exe / "vornbook", std::nullopt), data_home / "vornbook");

  // Each name gets a fresh directory, so a single empty file of that name is enough to make the
  // copy portable.
  for (const char* name : {"vorn.dat", "VORN.DAT", "VORN_E.INI", "vorn.ini"}) {
    TempDir portable;
    WriteBytes(portable / name, "");
    EXPECT_EQ(ProgramDir(portable / "vornbook", std::nullopt), portable.path()) << name;
  }

  // Copied into a string because setenv may invalidate the pointer from getenv. With XDG_DATA_HOME
  // gone the choice falls back to .local/share under HOME, whose missing parent folders are made
  // too.
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", data_home.path().c_str(), 1);
  EXPECT_EQ(ProgramDir(exe / "vornbook", std::nullopt),
            data_home / ".local" / "share" / "vornbook");
  EXPECT_TRUE(std::filesystem::is_directory(data_home / ".local" / "share" / "vornbook"));
  setenv("HOME", home.c_str(), 1);
}

TEST(ResolveInDirTest, MatchesNamesWithoutRegardToAsciiCase) {
  TempDir dir;
  WriteBytes(dir / "ABC12345.TXT", "old note\r\n");
  EXPECT_EQ(ResolveInDir(dir.path(), "abc12345.txt"), dir / "ABC12345.TXT");
  EXPECT_EQ(ResolveInDir(dir.path(), "ABC12345.TXT"), dir / "ABC12345.TXT");
  EXPECT_EQ(ResolveInDir(dir.path(), "new.txt"), dir / "new.txt");  // nothing matches
  std::filesystem::remove(dir / "ABC12345.TXT");
  // The earlier match must not be remembered: once the file is gone, the name comes back as it was
  // asked for.
  EXPECT_EQ(ResolveInDir(dir.path(), "abc12345.txt"), dir / "abc12345.txt");  // gone since
  EXPECT_EQ(ResolveInDir(dir / "missing", "x.dat"), dir / "missing" / "x.dat");
}

TEST(Marks, FollowTheTableAndTheButtonsSequence) {
  const char* const symbols[] = {"", "☆", "★", "○", "●", "◎", "◇", "◆", "△", "▲"};
  int group = 0;
  // The walk follows NextGroup, so `group` need not equal `step`; the symbol of the group reached
  // must convert both ways. The ten symbols differ, so no group is met twice.
  for (int step = 0; step < 10; ++step) {
    EXPECT_EQ(GroupSymbolUtf8(group), symbols[step]);
    EXPECT_EQ(GroupSymbol(group), Sjis(symbols[step]));
    EXPECT_EQ(GroupOfSymbolUtf8(symbols[step]), group);
    EXPECT_EQ(GroupOfDigit(std::to_string(group)), group);
    group = NextGroup(group);
  }
  EXPECT_EQ(group, 0);  // ten presses come back to no group
  EXPECT_EQ(GroupSymbol(0), "");
  EXPECT_EQ(GroupOfDigit("x"), -1);
  // GroupOfDigit gives -1 for a text that is no digit, and that value has an empty symbol, like
  // group 0.
  EXPECT_EQ(GroupSymbol(-1), "");
}

}  // namespace
}  // namespace vorn::ledger
