#include "ledger/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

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
  EXPECT_EQ(ReadBytes(s.path()),
            "[System]\r\nLogListHandle=-1\r\nHP/VAN=1\r\n\r\n[Color]\r\nIDFont=-2147483640\r\n"
            "\r\n[Window]\r\nMainTop=1200\r\n");
}

TEST(Settings, StringsAreCutToTheirBuffer) {
  TempDir dir;
  Settings s(dir / "VORN_E.INI");
  s.Write(keys::DetailFontName, std::string(40, 'F'));
  EXPECT_EQ(s.Read(keys::DetailFontName), std::string(29, 'F'));
  s.Write(keys::DataFileName, std::string(60, 'd') + ".dat");
  EXPECT_EQ(s.Read(keys::DataFileName).size(), 49u);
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

TEST(ProgramDirTest, TheOptionWinsAndAnUnwritableFolderFallsBackToTheUsersOwn) {
  TempDir dir;
  EXPECT_EQ(ProgramDir("/usr/bin/vornbook", dir.path()), dir.path());
  EXPECT_EQ(ProgramDir(dir / "vornbook", std::nullopt), dir.path());
  if (::access("/proc", W_OK) != 0) {
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    EXPECT_EQ(ProgramDir("/proc/vornbook", std::nullopt), dir / "vornbook");
    unsetenv("XDG_DATA_HOME");
  }
}

TEST(ResolveInDirTest, MatchesNamesWithoutRegardToAsciiCase) {
  TempDir dir;
  WriteBytes(dir / "ABC12345.TXT", "old note\r\n");
  EXPECT_EQ(ResolveInDir(dir.path(), "abc12345.txt"), dir / "ABC12345.TXT");
  EXPECT_EQ(ResolveInDir(dir.path(), "ABC12345.TXT"), dir / "ABC12345.TXT");
  EXPECT_EQ(ResolveInDir(dir.path(), "new.txt"), dir / "new.txt");  // nothing matches
  std::filesystem::remove(dir / "ABC12345.TXT");
  EXPECT_EQ(ResolveInDir(dir.path(), "abc12345.txt"), dir / "abc12345.txt");  // gone since
  EXPECT_EQ(ResolveInDir(dir / "missing", "x.dat"), dir / "missing" / "x.dat");
}

TEST(Marks, FollowTheTableAndTheButtonsSequence) {
  const char* const symbols[] = {"", "☆", "★", "○", "●", "◎", "◇", "◆", "△", "▲"};
  int group = 0;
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
  EXPECT_EQ(GroupSymbol(-1), "");
}

}  // namespace
}  // namespace vorn::ledger
