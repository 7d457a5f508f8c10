// A run over files, folders and archives: one capture list equal to that of the same logs
// read one after another, names as the user sees them, and every problem skipping one input.
#include "capture/capture_run.h"

#include <gtest/gtest.h>

#include <algorithm>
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
constexpr std::uint64_t kBound = 3000;

struct Seen final : RunObserver {
  void Progress(std::string_view input, int input_percent, int run_percent) override {
    if (inputs.empty() || inputs.back() != input) inputs.emplace_back(input);
    last_run_percent = run_percent;
    heard.push_back(std::string(input) + " " + std::to_string(input_percent) + "% " + std::to_string(run_percent) + "%");
  }
  bool GoOn() override {
    heard.emplace_back("go on?");
    return --inputs_left > 0;
  }
  void Skipped(const InputSkip& skip) override {
    skipped.push_back(skip.name + ": " + skip.problem);
    heard.push_back("skipped " + skipped.back());
  }
  std::vector<std::string> inputs;
  std::vector<std::string> skipped;
  std::vector<std::string> heard;  // everything in the order it was heard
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

// The logs of a run share one read, which reads the next input while the calling thread takes
// the blocks of those before; what the run lists, leaves carried, counts and tells must be what
// reading the inputs one after another gives, block size for block size. Among the inputs: a
// UTF-8 log after cp932 ones (each input settles its own encoding), an ID PICK list (read by
// the calling thread in its turn), archives, two logs whose read fails part-way, and a cancel
// after each number of inputs.
TEST_F(CaptureRun, ASharedReadGivesWhatTheInputsReadOneAfterAnotherGive) {
  std::vector<std::string> logs;
  for (int k = 0; k < 12; ++k) {
    std::vector<std::tuple<int, std::string, std::string>> lines;
    for (int n = 0; n < 12 + 3 * k; ++n) {
      const int id = (k * 7 + n * 5) % 23;
      lines.emplace_back(n, "NIF" + std::to_string(10000 + id), id % 3 == 0 ? "" : "ハンドル" + std::to_string(id));
    }
    logs.push_back(Log(lines));
    Write("many/" + std::to_string(10 + k) + ".log", logs.back());
  }
  Write("many/14u.log", "-------- [12:001:NIF10031:ユニコード\r\n-------- [12:002:NIF10001:ｶﾅ\r\n");
  Write("many/16.lst", Sjis("LST00001\t名前\tm\nLST00002\t二\tm\n"));
  WriteArchive(dir / "many/18.zip", Packing::Zip, {{"a.log", logs[2]}, {"b.log", logs[7]}});
  WriteArchive(dir / "many/19.tar.gz", Packing::TarGz,
               {{"in/a.log", logs[4]}, {"in/c.zip", vorn::testing::ReadBytes(dir / "many/18.zip")}});
  // Over the bound after a few blocks, and a member damaged in its compressed bytes.
  std::vector<std::tuple<int, std::string, std::string>> big_lines;
  for (int n = 0; n < 100; ++n) big_lines.emplace_back(n, "GZP" + std::to_string(10000 + n), "圧縮");
  const std::string big = Log(big_lines);
  ASSERT_GT(big.size(), kBound);
  WriteArchive(dir / "many/20.log.gz", Packing::Gzip, {{"data", big}});
  WriteArchive(dir / "many/21.zip", Packing::Zip, {{"bad.log", logs[11]}});
  std::string zip = vorn::testing::ReadBytes(dir / "many/21.zip");
  zip[zip.find("bad.log") + 7 + 150] ^= 0x55;
  Write("many/21.zip", zip);
  const std::vector<std::filesystem::path> operands = {dir / "many", dir / "missing.log", dir / "many/11.log"};

  struct Outcome {
    std::vector<std::string> listed;
    Carried carried;
    int read;
    bool cancelled;
    std::vector<std::string> heard;
  };
  const auto run = [&](const LogReadTuning& tuning, int cancel_after) {
    app.capture = CaptureState{};
    seen = Seen();
    seen.inputs_left = cancel_after;
    RunOptions options = RunOptions::Chosen(call_mode::kFileMerge);
    options.member_bound = kBound;
    options.tuning = tuning;
    const RunResult result = ReadInputs(ctx, operands, options, seen);
    return Outcome{capture_list.lines(), app.capture, result.read, result.cancelled, seen.heard};
  };
  const LogReadTuning tunings[] = {{97, 50, 1}, {97, 1 << 20, 3}, {1000, 200, 2}, {97, 50, 0, true}};
  for (const LogReadTuning& tuning : tunings) {
    SCOPED_TRACE(::testing::Message() << "block " << tuning.block_bytes << ", piece " << tuning.piece_bytes
                                      << ", workers " << tuning.workers
                                      << ", read ahead " << tuning.read_ahead.value_or(false));
    for (const int cancel_after : {1000, 1, 4, 13, 15, 17}) {
      SCOPED_TRACE(::testing::Message() << "cancel after " << cancel_after);
      const Outcome expected = run({tuning.block_bytes, tuning.piece_bytes, 0, false}, cancel_after);
      const Outcome got = run(tuning, cancel_after);
      EXPECT_EQ(got.listed, expected.listed);
      EXPECT_TRUE(got.carried == expected.carried);
      EXPECT_EQ(got.read, expected.read);
      EXPECT_EQ(got.cancelled, expected.cancelled);
      EXPECT_EQ(got.heard, expected.heard);
      if (cancel_after == 1000) {
        // The two cut short and the missing file are skipped, the rest read.
        EXPECT_EQ(got.read, 20);
        const std::string d = dir.path().string() + "/";
        EXPECT_EQ(seen.skipped, (std::vector<std::string>{d + "many/20.log.gz:20.log: larger than 3000 bytes",
                                                          d + "many/21.zip:bad.log: ZIP decompression failed (-3)",
                                                          d + "missing.log: No such file or directory"}));
        EXPECT_EQ(seen.last_run_percent, 100);
        // What the log over the bound gave before it failed stays listed.
        EXPECT_TRUE(std::any_of(got.listed.begin(), got.listed.end(),
                                [](const std::string& line) { return Utf8Id(line).starts_with("GZP"); }));
        // The UTF-8 log was read as UTF-8 after the cp932 ones.
        const auto utf8 = std::find_if(got.listed.begin(), got.listed.end(),
                                       [](const std::string& line) { return Utf8Id(line) == "NIF10031"; });
        ASSERT_NE(utf8, got.listed.end());
        EXPECT_NE(utf8->find(Sjis("ユニコード")), std::string::npos) << *utf8;
      }
    }
  }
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
