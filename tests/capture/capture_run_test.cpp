// A run over files, folders and archives: one capture list equal to that of the same logs
// read one after another, names as the user sees them, and every problem skipping one input.
#include "capture/capture_run.h"

#include <gtest/gtest.h>

#include <tuple>

#include "capture/capture_file.h"
#include "capture/capture_fixture.h"
#include "capture/input_file.h"
#include "ledger/id_record.h"
#include "support/archive_fixture.h"

namespace vorn::capture::testing {
namespace {

using vorn::testing::Lha;
using vorn::testing::Member;
using vorn::testing::Packing;
using vorn::testing::Sjis;
using vorn::testing::WriteArchive;
using vorn::testing::WriteBytes;

// A log of conference lines, one for each (number, ID, handle); an empty handle is a sighting
// that a later line with a handle completes when duplicates are merged.
std::string Log(const std::vector<std::tuple<int, std::string, std::string>>& lines) {
  std::string log;
  for (const auto& [number, id, handle] : lines) {
    log += Sjis("-------- [12:" + std::to_string(1000 + number).substr(1) + ":" + id + ":" + handle + "\r\n");
  }
  return log;
}

const std::string kLogA = Log({{1, "NIF00001", ""}, {2, "NIF00002", "一郎"}});
const std::string kLogB = Log({{3, "NIF00001", "太郎"}, {4, "NIF00003", "花子"}});
const std::string kLogC = Log({{5, "NIF00004", "ﾊﾝﾄﾞﾙ"}, {6, "NIF00002", ""}});

struct Seen final : RunObserver {
  void Progress(std::string_view input, int, int run_percent) override {
    if (inputs.empty() || inputs.back() != input) inputs.emplace_back(input);
    last_run_percent = run_percent;
  }
  bool GoOn() override { return --inputs_left > 0; }
  void Skipped(const InputSkip& skip) override { skipped.push_back(skip.name + ": " + skip.problem); }
  std::vector<std::string> inputs;
  std::vector<std::string> skipped;
  int last_run_percent = -1;
  int inputs_left = 1000;
};

class CaptureRun : public CaptureFixture {
 public:
  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    const auto path = dir / name;
    std::filesystem::create_directories(path.parent_path());
    WriteBytes(path, bytes);
    return path;
  }

  RunResult Read(const std::vector<std::filesystem::path>& operands, RunOptions options = {}) {
    seen = Seen();
    return ReadInputs(ctx, operands, options, seen);
  }

  // The list of the logs read by themselves, one after another, into one list.
  std::vector<std::string> OneAfterAnother(const std::vector<std::string>& logs, int mode = call_mode::kFileMerge) {
    VectorCaptureList list;
    CaptureContext own{app.capture, app.ledger, app.options, app.settings, prompter, platform::NoUiHooks(),
                       clock,       list,       online_list, online_open};
    for (size_t k = 0; k < logs.size(); ++k) {
      const auto path = Write("alone/" + std::to_string(k) + ".log", logs[k]);
      InputFile file(path);
      EXPECT_EQ(ReadCaptureContents(own, file, mode, {}, text::InputEncoding::Auto, k > 0).status,
                ReadStatus::Done);
    }
    EXPECT_GT(list.Count(), 0);
    return list.lines();
  }

  Seen seen;
};

TEST_F(CaptureRun, ArchivesListTheirLogsAsIfReadOneAfterAnother) {
  // cp932 names in the LZH (by lha) and the ZIP, shown in UTF-8.
  std::filesystem::create_directories(dir / "pack/NIFTY");
  WriteBytes(dir / "pack/NIFTY/ハン.LOG", kLogA);
  WriteBytes(dir / "pack/b.log", kLogB);
  Lha(dir / "pack", dir / "old.lzh", {"NIFTY/ハン.LOG", "b.log"});
  WriteArchive(dir / "names.zip", Packing::Zip, {{Sjis("ﾊﾟｿ通/会議.LOG"), kLogA}, {"b.log", kLogB}});
  // A folder in a tar.gz, and an LZH inside it.
  WriteArchive(dir / "box.tar.gz", Packing::TarGz,
               {{"logs/a.log", kLogA}, {"logs/inner.lzh", vorn::testing::ReadBytes(dir / "old.lzh")},
                {"logs/c.log", kLogC}});
  WriteArchive(dir / "c.log.gz", Packing::Gzip, {{"data", kLogC}});

  const struct {
    std::string operand;
    std::vector<std::string> logs;
    std::vector<std::string> names;
  } cases[] = {
      {"old.lzh", {kLogA, kLogB}, {"old.lzh:NIFTY/ハン.LOG", "old.lzh:b.log"}},
      {"names.zip", {kLogA, kLogB}, {"names.zip:ﾊﾟｿ通/会議.LOG", "names.zip:b.log"}},
      {"box.tar.gz", {kLogA, kLogA, kLogB, kLogC},
       {"box.tar.gz:logs/a.log", "box.tar.gz:logs/inner.lzh:NIFTY/ハン.LOG",
        "box.tar.gz:logs/inner.lzh:b.log", "box.tar.gz:logs/c.log"}},
      {"c.log.gz", {kLogC}, {"c.log.gz:c.log"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operand);
    for (const int mode : {call_mode::kFileMerge, call_mode::kFileAll}) {
      const RunResult result = Read({dir / c.operand}, RunOptions::Chosen(mode));
      std::vector<std::string> names;
      for (const auto& name : seen.inputs) names.push_back(name.substr(dir.path().string().size() + 1));
      EXPECT_EQ(names, c.names);
      EXPECT_EQ(result.read, static_cast<int>(c.logs.size()));
      EXPECT_TRUE(result.skipped.empty()) << seen.skipped.front();
      EXPECT_EQ(capture_list.lines(), OneAfterAnother(c.logs, mode));
      EXPECT_EQ(seen.last_run_percent, 100);
    }
  }
}

TEST_F(CaptureRun, FoldersAreWalkedInNameOrderWithCaseIgnored) {
  Write("logs/b.LOG", kLogB);
  Write("logs/A.log", kLogA);
  Write("logs/c/Z.log", kLogC);
  Write("logs/C.log", kLogA);
  const auto one = Write("one.log", kLogC);
  const RunResult result = Read({dir / "logs/", one});
  const std::string base = (dir / "logs").string();
  EXPECT_EQ(seen.inputs, (std::vector<std::string>{base + "/A.log", base + "/b.LOG", base + "/c/Z.log",
                                                   base + "/C.log", one.string()}));
  EXPECT_EQ(result.read, 5);
  // Duplicates are merged across every input of the run.
  EXPECT_EQ(capture_list.lines(), OneAfterAnother({kLogA, kLogB, kLogC, kLogA, kLogC}));
}

TEST_F(CaptureRun, EachMemberIsReadInTheModeOfItsOwnName) {
  ledger::IdRecord record;
  record.SetId("DAT00001");
  record.SetHandle("データ");
  WriteArchive(dir / "mixed.zip", Packing::Zip,
               {{"ids.LST", Sjis("LST00001\t名前\tm\n")}, {"old.Dat", record.ToBytes()}, {"x.log", kLogA}});
  const auto lst = Write("named.lst", Sjis("LST00002\t名前\tm\n"));
  Read({dir / "mixed.zip", lst});
  const std::vector<std::string> lines = capture_list.lines();
  ASSERT_EQ(lines.size(), 5U) << ::testing::PrintToString(lines);
  EXPECT_EQ(Utf8Id(lines[0]), "LST00001");
  EXPECT_EQ(Utf8Id(lines[1]), "DAT00001");
  EXPECT_EQ(Utf8Id(lines[2]), "NIF00001");
  EXPECT_EQ(Utf8Id(lines[3]), "NIF00002");
  EXPECT_EQ(Utf8Id(lines[4]), "LST00002");
  // A log mode chosen by the user is the mode of the files named; members keep theirs.
  Read({dir / "mixed.zip", lst}, RunOptions::Chosen(call_mode::kFileAll));
  EXPECT_EQ(capture_list.lines(), std::vector<std::string>(lines.begin(), lines.begin() + 4));
  // Without a mode chosen for them (several files in the window), named files go by name too.
  Read({dir / "mixed.zip", lst}, {.log_mode = call_mode::kFileAll});
  EXPECT_EQ(capture_list.lines(), lines);
  // An ID PICK list chosen for them makes every input one.
  Read({dir / "mixed.zip"}, RunOptions::Chosen(call_mode::kIdPick));
  EXPECT_EQ(capture_list.lines(), std::vector<std::string>(lines.begin(), lines.begin() + 1));
}

TEST_F(CaptureRun, AProblemSkipsOneInputAndTheRunGoesOn) {
  const auto a = Write("a.log", kLogA);
  const std::string zip_bytes = [&] {
    WriteArchive(dir / "whole.zip", Packing::Zip, {{"b.log", kLogB}, {"c.log", kLogC}});
    return vorn::testing::ReadBytes(dir / "whole.zip");
  }();
  Write("cut.zip", zip_bytes.substr(0, zip_bytes.size() / 2));
  Write("garbage.lzh", "not an archive at all\r\n");
  WriteArchive(dir / "locked.zip", Packing::EncryptedZip, {{"b.log", kLogB}});
  WriteArchive(dir / "escape.tar.gz", Packing::TarGz,
               {{"../up.log", kLogB}, {"/abs.log", kLogB}, {"ok.log", kLogC}, {"big.log", kLogB + kLogB},
                {"in/../../up.log", kLogB}, {"C:/drive.log", kLogB}, {"in/..log", kLogA}});
  const RunResult result =
      Read({a, dir / "cut.zip", dir / "garbage.lzh", dir / "locked.zip", dir / "missing.log",
            dir / "escape.tar.gz"},
           {.member_bound = 100});
  const std::string d = dir.path().string() + "/";
  // a.log, cut.zip:b.log, ok.log and in/..log, whose name only looks like a way up.
  EXPECT_EQ(result.read, 4) << ::testing::PrintToString(seen.skipped);
  ASSERT_EQ(seen.skipped.size(), 9U) << ::testing::PrintToString(seen.skipped);
  EXPECT_TRUE(seen.skipped[0].starts_with(d + "cut.zip")) << seen.skipped[0];
  EXPECT_EQ(seen.skipped[1], d + "garbage.lzh: damaged archive: not in a form that can be read");
  EXPECT_EQ(seen.skipped[2], d + "locked.zip:b.log: encrypted");
  EXPECT_EQ(seen.skipped[3], d + "missing.log: No such file or directory");
  EXPECT_EQ(seen.skipped[4], d + "escape.tar.gz:../up.log: its path leaves the archive");
  EXPECT_EQ(seen.skipped[5], d + "escape.tar.gz:/abs.log: its path leaves the archive");
  EXPECT_EQ(seen.skipped[6], d + "escape.tar.gz:big.log: larger than 100 bytes");
  EXPECT_EQ(seen.skipped[7], d + "escape.tar.gz:in/../../up.log: its path leaves the archive");
  EXPECT_EQ(seen.skipped[8], d + "escape.tar.gz:C:/drive.log: its path leaves the archive");
  EXPECT_EQ(capture_list.lines(), OneAfterAnother({kLogA, kLogB, kLogC, kLogA}));
}

TEST_F(CaptureRun, ACompressedLogOverTheBoundStopsThere) {
  WriteArchive(dir / "big.log.gz", Packing::Gzip, {{"data", kLogA + kLogB}});
  const RunResult result = Read({dir / "big.log.gz"}, {.member_bound = kLogA.size()});
  EXPECT_EQ(result.read, 0);
  EXPECT_EQ(seen.skipped, (std::vector<std::string>{(dir / "big.log.gz").string() + ":big.log: larger than " +
                                                    std::to_string(kLogA.size()) + " bytes"}));
}

TEST_F(CaptureRun, ArchivesAreOpenedFourDeepAtMost) {
  // in1.zip holds the log, in2.zip holds in1.zip, and so on.
  std::string inner = kLogA;
  std::string name = "a.log";
  for (int level = 1; level <= 5; ++level) {
    const auto path = dir / ("in" + std::to_string(level) + ".zip");
    WriteArchive(path, Packing::Zip, {{name, inner}});
    inner = vorn::testing::ReadBytes(path);
    name = path.filename().string();
  }
  EXPECT_EQ(Read({dir / "in4.zip"}).read, 1);
  EXPECT_EQ(seen.inputs.back(), (dir / "in4.zip").string() + ":in3.zip:in2.zip:in1.zip:a.log");
  EXPECT_EQ(Read({dir / "in5.zip"}).read, 0);
  EXPECT_EQ(seen.skipped, (std::vector<std::string>{(dir / "in5.zip").string() +
                                                    ":in4.zip:in3.zip:in2.zip:in1.zip: archives nested too deep"}));
}

TEST_F(CaptureRun, TheOpenDataFileFoundInAFolderIsSkipped) {
  WriteBytes(dir / "vorn.dat", "");
  const auto a = Write("a.log", kLogA);
  const RunResult result = Read({dir.path()});
  EXPECT_EQ(result.read, 1);
  EXPECT_EQ(seen.skipped, (std::vector<std::string>{(dir / "vorn.dat").string() + ": " +
                                                    OpenDataFileRefusal((dir / "vorn.dat").string())}));
}

TEST_F(CaptureRun, CancelStopsBetweenInputs) {
  const auto a = Write("a.log", kLogA);
  const auto b = Write("b.log", kLogB);
  seen.inputs_left = 1;
  const RunResult result = ReadInputs(ctx, {a, b}, {}, seen);
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(result.read, 1);
  EXPECT_EQ(capture_list.lines(), OneAfterAnother({kLogA}));
}

}  // namespace
}  // namespace vorn::capture::testing
