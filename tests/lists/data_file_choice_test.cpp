/*
 * Tests the switch to another data file, from the typed name to the loaded ledger. The name is
 * first trimmed and lowered, then checked; a good name leads to a Yes/No question, and only after
 * Yes is the file loaded or created and its name stored. Most tests queue the answer, make the
 * choice, then compare the messages, the ledger, the setting and the disk. A choice that fails
 * must leave the ledger and the setting as they were.
 */
#include "lists/data_file_choice.h"

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include "ledger/detail_text.h"
#include "ledger/ledger.h"
#include "ledger/settings_keys.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"

namespace vorn::lists {
namespace {

using platform::Answer;
using platform::Icon;
using testing::ReadBytes;
using testing::WriteBytes;

// The IDs run from ID1 to the given count, so a test can recognise a record by its number: the
// third of Records(3) is ID3.
std::string Records(int count) {
  std::string bytes;
  for (int k = 1; k <= count; ++k) {
    bytes += ledger::IdRecord::Make("ID" + std::to_string(k), "", "", "0", "1996-05-03 09:05:00").ToBytes();
  }
  return bytes;
}

// A program folder with vorn.dat of two records loaded, as after start-up.
class DataFileChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(dir_ / "vorn.dat", Records(2));
    ASSERT_EQ(state_.ledger.Open(prompter_, platform::NoUiHooks()), ledger::LoadResult::Loaded);
    // Makes a failed settings write appear as a box in prompter_, which the last test counts.
    state_.WarnOfSettingsFailures(prompter_);
  }
  // Gives vorn.dat as long as no name has been stored, so ExpectUnchanged also holds when there is
  // no settings file.
  std::string StoredName() const { return state_.settings.Read(ledger::keys::DataFileName); }
  // The current ledger is still vorn.dat with its two records, and the setting unchanged.
  void ExpectUnchanged() const {
    EXPECT_EQ(state_.ledger.DataFileName(), "vorn.dat");
    EXPECT_EQ(state_.ledger.RecordCount(), 2);
    EXPECT_EQ(StoredName(), "vorn.dat");
  }

  // state_ takes the folder and the clock when it is built, so these two come first.
  testing::TempDir dir_;
  text::FixedClock clock_{{}};
  tools::AppState state_{dir_.path(), clock_};
  platform::ScriptedPrompter prompter_;
};

TEST(DataFileNameChecks, RefusalsComeInTheirOrder) {
  const std::string kBlank(messages::kBlankInName);
  const std::string kExtension(messages::kNotDatExtension);
  const std::string kDefault(messages::kDefaultByOption);
  const std::string kInvalid(messages::kInvalidName);
  // An empty refusal means the name is accepted; the icon is a warning unless the row says
  // otherwise. Rows with two faults fix the order of the tests: the one with a full-width blank
  // and .txt gets the message about the blank. The length limit lies between 45 + 4 = 49 bytes,
  // accepted, and 46 + 4 = 50, refused. The name with a zero byte needs its explicit length of 7,
  // or the string would end after the first letter.
  struct Case {
    std::string typed;
    std::optional<std::string> refusal;
    Icon icon = Icon::Warning;
  } cases[] = {
      {"  New.DAT ", std::nullopt},
      {"名簿.dat", std::nullopt},
      {std::string(45, 'a') + ".dat", std::nullopt},  // 49 bytes: the settings buffer holds it
      {"my file.dat", kBlank},
      {"my　file.dat", kBlank},  // a full-width blank, before the extension test
      {"my　file.txt", kBlank},
      {"list.txt", kExtension},
      {"list.dat.bak", kExtension},
      {"VORN.DAT", kDefault},
      {"  Vorn.Dat ", kDefault},
      {"../escaped.dat", kInvalid, Icon::Stop},
      {"/tmp/abs.dat", kInvalid, Icon::Stop},
      {"sub\\x.dat", kInvalid, Icon::Stop},
      {"...dat", kInvalid, Icon::Stop},
      {".dat", kInvalid, Icon::Stop},
      {"a\tb.dat", kInvalid, Icon::Stop},
      {std::string("a\0b.dat", 7), kInvalid, Icon::Stop},
      {std::string(46, 'a') + ".dat", kInvalid, Icon::Stop},  // would come back cut
      {"a\xF0\x9F\x98\x80.dat", ledger::messages::NoCp932Form("\xF0\x9F\x98\x80")},
  };
  for (const Case& c : cases) {
    // The checks see the trimmed and lowered name, which is why "  Vorn.Dat " is recognised as the
    // default file.
    const auto refusal = RefusalOf(TypedDataFileName(c.typed));
    // Once both sides agree, the expected refusal can be read below without being empty.
    ASSERT_EQ(refusal.has_value(), c.refusal.has_value()) << c.typed;
    if (!refusal) continue;
    EXPECT_EQ(refusal->text, *c.refusal) << c.typed;
    EXPECT_EQ(refusal->icon, c.icon) << c.typed;
  }
  EXPECT_EQ(TypedDataFileName("  New.DAT "), "new.dat");
  EXPECT_EQ(TypedDataFileName("ＡＢ.DAT"), "ＡＢ.dat");  // only ASCII letters are lowered
}

// A name that is only an extension, a file with something after .dat, and a folder called
// folder.dat are left out. The names come back spelled as on disk.
TEST(DataFileList, ListsTheSafeDatFilesWithoutRegardToCase) {
  testing::TempDir dir;
  for (const char* name : {"b.dat", "A.DAT", "c.Dat", "notes.txt", ".dat", "vorn.dat.bak"}) {
    WriteBytes(dir / name, "");
  }
  std::filesystem::create_directory(dir / "folder.dat");
  EXPECT_EQ(DataFilesIn(dir.path()), (std::vector<std::string>{"A.DAT", "b.dat", "c.Dat"}));
}

TEST_F(DataFileChoiceTest, ANewNameCreatesAnEmptyLedgerAndItsFolder) {
  const ledger::Ledger& held = state_.ledger;  // as a window holds it, through the state
  prompter_.Queue(Answer::Yes);
  EXPECT_TRUE(ChooseOtherDataFile(state_, "  New.DAT ", prompter_, platform::NoUiHooks()));
  // The question already shows the cleaned name, not the text as typed.
  EXPECT_EQ(prompter_.MessageTexts(),
            std::vector<std::string>{"以後、使用するデータファイルは new.dat です。\nよろしいですか？"});
  EXPECT_EQ(prompter_.boxes()[0].icon, Icon::Question);
  EXPECT_EQ(prompter_.boxes()[0].buttons, platform::Buttons::YesNo);
  EXPECT_EQ(ReadBytes(dir_ / "new.dat"), "");
  // The folder takes the file's name without .dat.
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "new"));
  EXPECT_EQ(StoredName(), "new.dat");
  // The switch changes the ledger inside state_, so a reference taken earlier shows the new file
  // and its count.
  EXPECT_EQ(held.DataFileName(), "new.dat");
  EXPECT_EQ(held.RecordCount(), 0);
  // Leaving a file does not alter it.
  EXPECT_EQ(ReadBytes(dir_ / "vorn.dat"), Records(2));
}

TEST_F(DataFileChoiceTest, AnExistingFileIsLoadedAndTheDefaultChosenBack) {
  // The capitals differ from the name chosen below, so the file must be found without regard to
  // case. If it were not, a new empty ledger would be made and the count of 3 would fail.
  WriteBytes(dir_ / "Other.DAT", Records(3));
  prompter_.QueueAnswers({Answer::Yes, Answer::Yes});
  ASSERT_TRUE(ChooseOtherDataFile(state_, "other.dat", prompter_, platform::NoUiHooks()));
  EXPECT_EQ(state_.ledger.RecordCount(), 3);
  EXPECT_EQ(state_.ledger.Record(3).TrimmedId(), "ID3");
  EXPECT_EQ(StoredName(), "other.dat");

  // Forgets the first question, so that the texts compared below belong to the second choice
  // alone.
  prompter_.Clear();
  prompter_.Queue(Answer::Yes);
  ASSERT_TRUE(ChooseDefaultDataFile(state_, prompter_, platform::NoUiHooks()));
  EXPECT_EQ(prompter_.MessageTexts(),
            std::vector<std::string>{"以後、使用するデータファイルは vorn.dat です。\nよろしいですか？"});
  ExpectUnchanged();
}

TEST_F(DataFileChoiceTest, NoToTheQuestionOrARefusedNameChangesNothing) {
  // With no answer queued, the prompter does not say Yes, and the choice ends before anything is
  // created.
  EXPECT_FALSE(ChooseOtherDataFile(state_, "new.dat", prompter_, platform::NoUiHooks()));  // No
  EXPECT_FALSE(std::filesystem::exists(dir_ / "new.dat"));
  EXPECT_FALSE(ChooseDefaultDataFile(state_, prompter_, platform::NoUiHooks()));
  prompter_.Clear();
  EXPECT_FALSE(ChooseOtherDataFile(state_, "../escaped.dat", prompter_, platform::NoUiHooks()));
  EXPECT_EQ(prompter_.MessageTexts(), std::vector<std::string>{std::string(messages::kInvalidName)});
  EXPECT_EQ(prompter_.boxes()[0].icon, Icon::Stop);
  // The refused name would have led to the folder above the program folder, so that is where to
  // look.
  EXPECT_FALSE(std::filesystem::exists(dir_.path().parent_path() / "escaped.dat"));
  ExpectUnchanged();
}

TEST_F(DataFileChoiceTest, TheDefaultFileIsConvertedFromTheOldFormat) {
  // Builds one record in the old format: 55 bytes, the ID at the front padded with blanks, and the
  // group in the last byte, index 54.
  std::string old = "OLD1";
  old.resize(55, ' ');
  old[54] = '3';
  WriteBytes(dir_ / "vorn.dat", old);
  WriteBytes(dir_ / "other.dat", Records(1));
  // SetUp has already loaded vorn.dat in the new format. Moving to other.dat and back makes the
  // program read the replaced file, and this is when it is converted.
  prompter_.Queue(Answer::Yes);
  ASSERT_TRUE(ChooseOtherDataFile(state_, "other.dat", prompter_, platform::NoUiHooks()));
  prompter_.Queue(Answer::Yes);
  ASSERT_TRUE(ChooseDefaultDataFile(state_, prompter_, platform::NoUiHooks()));
  ASSERT_EQ(state_.ledger.RecordCount(), 1);
  EXPECT_EQ(state_.ledger.Record(1).TrimmedId(), "OLD1");
  EXPECT_EQ(state_.ledger.Record(1).Group(), "3");
  // The old bytes are kept whole in the backup.
  EXPECT_EQ(ReadBytes(dir_ / "VORN.BAK"), old);
}

TEST_F(DataFileChoiceTest, TwoThousandRecordsBringTheListNotice) {
  // The limit is inclusive: 1999 records bring only the question, 2000 bring the notice as well.
  // The choice succeeds in both cases.
  for (const int count : {1999, 2000}) {
    WriteBytes(dir_ / "big.dat", Records(count));
    prompter_.Clear();
    prompter_.Queue(Answer::Yes);
    ASSERT_TRUE(ChooseOtherDataFile(state_, "big.dat", prompter_, platform::NoUiHooks()));
    const auto texts = prompter_.MessageTexts();
    if (count < 2000) {
      EXPECT_EQ(texts.size(), 1u);
      continue;
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1],
              "big.dat は、登録件数が2000件を越えています。\n"
              "2000件以上の登録は、リスト表示で全件表示が出来ません。\n"
              "別ファイルにわけて登録しておく事をお薦めします。");
    EXPECT_EQ(prompter_.boxes()[1].icon, Icon::Information);
  }
}

// The start-up refuses a ledger over the record limit; the choice must too.
TEST_F(DataFileChoiceTest, ALedgerOverTheRecordLimitIsRefused) {
  // One record more than allowed. Blanks are enough, since the refusal depends on the number of
  // records. The cast makes the multiplication run in size_t.
  WriteBytes(dir_ / "huge.dat", std::string(static_cast<size_t>(ledger::kMaxRecords + 1) * ledger::kRecordSize, ' '));
  prompter_.Queue(Answer::Yes);
  EXPECT_FALSE(ChooseOtherDataFile(state_, "huge.dat", prompter_, platform::NoUiHooks()));
  const auto texts = prompter_.MessageTexts();
  // The question comes first and the refusal second, so the size is judged only after the user has
  // said Yes.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], "huge.dat のデータ数が上限を越えている為、読み込み不可能です。");
  EXPECT_EQ(prompter_.boxes()[1].icon, Icon::Stop);
  ExpectUnchanged();
}

TEST_F(DataFileChoiceTest, AFileThatCannotBeReadOrCreatedIsRefusedWithTheSystemsReason) {
  std::filesystem::create_directory(dir_ / "folder.dat");
  // The link points into a folder that does not exist. It therefore counts as a missing file, and
  // creating it fails with ENOENT, whereas folder.dat exists and fails on reading with EISDIR.
  std::filesystem::create_symlink(dir_ / "missing" / "x.dat", dir_ / "dangling.dat");
  struct Case {
    const char* name;
    std::string message;
  } cases[] = {
      {"folder.dat", ledger::messages::CannotRead(dir_ / "folder.dat", std::strerror(EISDIR))},
      {"dangling.dat", ledger::messages::CannotCreate(dir_ / "dangling.dat", std::strerror(ENOENT))},
  };
  for (const Case& c : cases) {
    prompter_.Clear();
    prompter_.Queue(Answer::Yes);
    EXPECT_FALSE(ChooseOtherDataFile(state_, c.name, prompter_, platform::NoUiHooks()));
    const auto texts = prompter_.MessageTexts();
    ASSERT_EQ(texts.size(), 2u) << c.name;
    EXPECT_EQ(texts[1], c.message);
    EXPECT_EQ(prompter_.boxes()[1].icon, Icon::Warning);
    ExpectUnchanged();
  }
}

TEST_F(DataFileChoiceTest, ASettingsFileThatCannotBeWrittenIsToldOnce) {
  std::filesystem::remove(state_.settings.path());
  // A folder in place of the settings file makes storing the name fail, while the data file itself
  // can still be created.
  std::filesystem::create_directory(state_.settings.path());
  prompter_.Queue(Answer::Yes);
  EXPECT_TRUE(ChooseOtherDataFile(state_, "new.dat", prompter_, platform::NoUiHooks()));
  const auto texts = prompter_.MessageTexts();
  ASSERT_EQ(texts.size(), 2u);
  // Finding the text at position 0 means the message starts with it; what follows is not compared.
  EXPECT_EQ(texts[1].rfind("設定ファイル「VORN_E.INI」に書き込めませんでした。", 0), 0u) << texts[1];
  EXPECT_EQ(state_.ledger.DataFileName(), "new.dat");  // for this run, as every other setting
}

}  // namespace
}  // namespace vorn::lists
