// A log read prepares its lines ahead on several threads and takes them in order; whatever the
// threads, block and piece sizes, it must list exactly what parsing the lines one by one lists
// and leave the same state. The logs here mix every rule's samples, the line sequences whose
// state crosses lines, repeated IDs, noise and every kind of line end.
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "capture/capture_fixture.h"
#include "capture/capture_line.h"
#include "capture/capture_rules.h"
#include "capture/input_file.h"
#include "capture/line_splitter.h"
#include "capture/log_read.h"
#include "capture/small_thread.h"
#include "capture/text_decoder.h"

namespace vorn::capture::testing {
namespace {

using vorn::testing::Sjis;

class LogLines {
 public:
  explicit LogLines(unsigned seed) : random_(seed) {
    for (const RuleRow* rule : LogRules()) {
      for (const std::string_view sample : rule->text.samples) {
        if (!sample.empty()) samples_.push_back({Sjis(sample), rule});
      }
    }
  }

  // A log of about `lines` lines.
  std::string Make(int lines) {
    std::string log;
    while (lines-- > 0) {
      const auto pick = random_() % 8;
      if (pick == 0) {
        Add(log, Noise());
      } else if (pick == 1) {
        for (const std::string& line : Sequence()) Add(log, line);
      } else {
        const Sample& sample = samples_[random_() % samples_.size()];
        Add(log, WithIds(sample));
      }
    }
    return log;
  }

  std::string Id() { return "ID" + std::to_string(100000 + random_() % 40); }

 private:
  struct Sample {
    std::string line;
    const RuleRow* rule;
  };

  // The sample with its IDs drawn from a small pool, so that many repeat.
  std::string WithIds(const Sample& sample) {
    std::string line = sample.line;
    for (const int from : sample.rule->text.id_columns) {
      if (from > 0 && line.size() >= static_cast<size_t>(from + 7)) line.replace(from - 1, 8, Id());
    }
    return line;
  }

  std::vector<std::string> Sequence() {
    const std::string id = Id();
    switch (random_() % 6) {
      case 0:
        return {Sjis("#PCV/BBS　テスト掲示板"), At({{1, "★タイトル ("}, {13, id}, {21, ")  96/05/12  12:34 本文"}}),
                Sjis("                               投稿者ハンドル")};
      case 1:
        return {"# 0001            96/05/12    12:34:56", At({{1, "発信者："}, {9, id}, {23, "ハンドル"}}),
                At({{1, "受信者："}, {9, Id()}, {23, "受信者"}})};
      case 2:
        return {At({{1, "発信者："}, {9, "MHSX4001"}, {23, "ゲート"}}), "From: someone#example"};
      case 3:
        return {Sjis("- MES(01) テストフォーラム -------------------"),
                At({{1, "    1/00012 "}, {13, id}, {23, "フォーラム太郎"}}), "(01)   96/05/12 12:34"};
      case 4:
        return {At({{1, "001   "}, {7, id}, {17, "05/12 12:34   タイトル"}}),
                At({{7, "掲示板ハンドル"}, {25, "検索キー："}})};
      default:
        // An entry that reads as a bulletin entry sets PendingText when it merges, where the
        // mail sender line after it reads its date.
        return {"# 0001            96/05/12    12:34:56",
                At({{1, " 012 CH01  "}, {12, id}, {21, "NIF 掲示板"}}),
                At({{1, "発信者："}, {9, Id()}, {23, "ハンドル"}})};
    }
  }

  std::string Noise() {
    switch (random_() % 4) {
      case 0: return "";
      case 1: return Sjis("こんにちは、今日はログの掲示板です。");
      case 2: return std::string(random_() % 300, 'x');
      default: return "> " + Id();
    }
  }

  void Add(std::string& log, const std::string& line) {
    static constexpr const char* kEnds[] = {"\r\n", "\n", "\r"};
    log += line;
    log += kEnds[random_() % 3];
  }

  std::mt19937 random_;
  std::vector<Sample> samples_;
};

class LogRead : public CaptureFixture {
 protected:
  struct Outcome {
    std::vector<std::string> listed;
    Carried carried;
  };

  void Start(bool title_waiting) {
    app.capture = CaptureState{};
    capture_list.Clear();
    if (title_waiting) {
      // A board title at the end of the read before waits for its handle line.
      app.capture.BoardTitle = Entry("", "ID100001", "", kNoDate, kNoTime, "PCV BOARD");
    }
  }

  Outcome Result() const { return {capture_list.lines(), app.capture}; }

  Outcome OneByOne(const std::string& log, ParseMode mode, bool title_waiting) {
    Start(title_waiting);
    LineSplitter splitter;
    const auto parse = [this, mode](std::string_view line) { ParseCaptureLine(ctx, mode, line); };
    splitter.Feed(log, parse);
    splitter.Finish(parse);
    return Result();
  }

  Outcome Read(const std::string& log, ParseMode mode, bool title_waiting,
               const LogReadTuning& tuning) {
    const auto path = dir / "read.log";
    vorn::testing::WriteBytes(path, log);
    Start(title_waiting);
    InputFile file(path);
    TextDecoder decoder(text::InputEncoding::Cp932);
    std::vector<std::uint64_t> positions;
    const LogReadStatus status = ReadLogLines(
        ctx, mode, file, decoder, [&](std::uint64_t at) { positions.push_back(at); }, tuning);
    EXPECT_EQ(status, LogReadStatus::Done);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_EQ(positions.empty() ? 0 : positions.back(), log.size());
    return Result();
  }
};

TEST_F(LogRead, ListsWhatTheLinesOneByOneListWhateverTheThreadsAndBlocks) {
  AddRecord("ID100003", "登録済み", "memo");
  AddRecord("ID100007", "", "memo");
  // Block bytes, piece bytes, workers, and without them whether a thread reads ahead.
  const LogReadTuning tunings[] = {{97, 1, 2},         {4096, 500, 3}, {4096, 1 << 20, 1}, {333, 50, 0, false},
                                   {333, 50, 0, true}, {97, 1, 0, true}, {1 << 20, 64, 4}};
  for (const unsigned seed : {1U, 2U}) {
    const std::string log = LogLines(seed).Make(3000);
    for (const int hp_van : {0, 1}) {
      app.options.HpVan = hp_van;
      for (const ParseMode mode : {ParseMode::Merge, ParseMode::All}) {
        for (const bool title_waiting : {false, true}) {
          const Outcome expected = OneByOne(log, mode, title_waiting);
          for (const LogReadTuning& t : tunings) {
            const Outcome got = Read(log, mode, title_waiting, t);
            const std::string where = "seed " + std::to_string(seed) + " HP/VAN " +
                                      std::to_string(hp_van) + " mode " +
                                      std::to_string(static_cast<int>(mode)) +
                                      " block " + std::to_string(t.block_bytes) + " piece " +
                                      std::to_string(t.piece_bytes) + " workers " +
                                      std::to_string(t.workers) + " read ahead " +
                                      std::to_string(t.read_ahead.value_or(false));
            ASSERT_EQ(got.listed, expected.listed) << where;
            ASSERT_TRUE(got.carried == expected.carried) << where;
          }
        }
      }
    }
  }
}

// Lines longer than a block, a last line without its line end, a CR at a block's end with
// its LF in the next: each is one line, as one by one.
TEST_F(LogRead, LinesAcrossBlocksAndALastLineWithoutItsEnd) {
  const std::string conference = At({{1, " 012 CH01  "}, {12, "ID100001"}, {21, "会議ハンドル"}});
  const std::string log = std::string(5000, 'y') + "\r\n" + conference + "\r" + "\n" + conference +
                          std::string(3000, ' ') + "\r\n\r\n" + conference;
  const Outcome expected = OneByOne(log, ParseMode::All, false);
  ASSERT_EQ(expected.listed.size(), 3U);
  for (const size_t block : {size_t{7}, log.find('\r') + 1, size_t{64}}) {
    EXPECT_EQ(Read(log, ParseMode::All, false, {block, 16, 2}).listed, expected.listed) << block;
  }
}

// In mode 3 the entries that ran ahead are listed in runs of lines that end with a LF; an entry
// that holds a LF itself (a ledger's handle may) is still one line of the list.
TEST_F(LogRead, AnEntryThatHoldsALineEndIsOneLineOfTheList) {
  AddRecord("ID100001", "two\nlines", "memo");
  std::string log;
  for (int k = 0; k < 40; ++k) {
    const std::string id = k % 3 == 0 ? "ID100001" : "ID10000" + std::to_string(2 + k % 7);
    log += At({{1, "－ JOB番号１２３"}, {27, "(" + id + ")"}});  // an entry without a handle
    log += "\r\n";
  }
  const Outcome expected = OneByOne(log, ParseMode::All, false);
  ASSERT_EQ(expected.listed.size(), 40U);
  ASSERT_NE(expected.listed[0].find('\n'), std::string::npos);
  for (const LogReadTuning& t : {LogReadTuning{256, 64, 2}, LogReadTuning{1 << 20, 1 << 20, 1}}) {
    EXPECT_EQ(Read(log, ParseMode::All, false, t).listed, expected.listed) << t.block_bytes;
  }
}

// The logs of a run share one read: each log in its own mode and with its own decoder, the
// turns between them run on the calling thread in their place (one that reads lines itself
// after every block before it is taken), and a turn that stops the run stops the reader too.
TEST_F(LogRead, ASharedReadOfManyLogsListsWhatReadingThemOneAfterAnotherLists) {
  AddRecord("ID100003", "登録済み", "memo");
  LogLines lines(5);
  std::vector<std::string> logs = {lines.Make(30), "", lines.Make(1)};
  for (int k = 0; k < 10; ++k) logs.push_back(lines.Make(20 + 37 * k));
  for (size_t k = 0; k < logs.size(); ++k) vorn::testing::WriteBytes(dir / (std::to_string(k) + ".log"), logs[k]);
  const auto mode_of = [](size_t k) { return k % 3 == 1 ? ParseMode::All : ParseMode::Merge; };
  // A line the calling thread reads itself between two logs.
  const std::string own_line = At({{1, " 012 CH01  "}, {12, "ID100002"}, {21, "会議ハンドル"}});
  const auto own_turn = [&] {
    ParseCaptureLine(ctx, ParseMode::Merge, own_line);
    return true;
  };
  struct Run {
    std::vector<std::string> listed;
    Carried carried;
    std::vector<std::string> heard;
    bool operator==(const Run&) const = default;
  };
  const size_t kNone = logs.size();
  const auto one_after_another = [&](const LogReadTuning& tuning, size_t stop_after) {
    Start(false);
    std::vector<std::string> heard;
    for (size_t k = 0; k < logs.size(); ++k) {
      heard.push_back("begin " + std::to_string(k));
      if (k == stop_after) break;
      InputFile file(dir / (std::to_string(k) + ".log"));
      TextDecoder decoder;
      const auto taken = [&](std::uint64_t at) { heard.push_back(std::to_string(k) + " at " + std::to_string(at)); };
      EXPECT_EQ(ReadLogLines(ctx, mode_of(k), file, decoder, taken, {tuning.block_bytes, tuning.piece_bytes, 0, false}),
                LogReadStatus::Done);
      if (k % 4 == 2) own_turn();
    }
    return Run{capture_list.lines(), app.capture, heard};
  };
  const auto shared = [&](const LogReadTuning& tuning, size_t stop_after) {
    Start(false);
    std::vector<std::string> heard;
    bool stopped = false;
    EXPECT_TRUE(SharedLogRead::Run(ctx, tuning, [&](SharedLogRead::Reader& reader) {
      for (size_t k = 0; k < logs.size(); ++k) {
        if (!reader.Queue([&heard, k, stop_after] {
              heard.push_back("begin " + std::to_string(k));
              return k != stop_after;
            })) {
          stopped = true;
          return;
        }
        InputFile file(dir / (std::to_string(k) + ".log"));
        TextDecoder decoder;
        const LogReadStatus status = reader.Read(
            mode_of(k), file, decoder, [k] { return k; },
            [&heard, k](std::uint64_t at, std::uint64_t stamp) {
              EXPECT_EQ(stamp, k);
              heard.push_back(std::to_string(k) + " at " + std::to_string(at));
            });
        if (status == LogReadStatus::Stopped) {
          stopped = true;
          return;
        }
        EXPECT_EQ(status, LogReadStatus::Done);
        if (k % 4 == 2 && !reader.RunInTurn(own_turn)) {
          stopped = true;
          return;
        }
      }
    }));
    EXPECT_EQ(stopped, stop_after != kNone);
    return Run{capture_list.lines(), app.capture, heard};
  };
  const LogReadTuning tunings[] = {{97, 1, 2}, {4096, 500, 3}, {333, 50, 1}, {1 << 20, 64, 4}, {97, 1, 0, true}};
  for (const LogReadTuning& t : tunings) {
    for (const size_t stop_after : {kNone, size_t{1}, size_t{3}, size_t{7}}) {
      const std::string where = "block " + std::to_string(t.block_bytes) + " piece " + std::to_string(t.piece_bytes) +
                                " workers " + std::to_string(t.workers) + " stop after " + std::to_string(stop_after);
      const Run expected = one_after_another(t, stop_after);
      ASSERT_FALSE(expected.listed.empty()) << where;
      EXPECT_TRUE(shared(t, stop_after) == expected) << where;
    }
  }
}

// In mode 2 the preparers pass over the entries whose merge changes nothing, by what the calling
// thread has learnt of the list from the blocks before. The log repeats each ID across many
// blocks: first without a handle (the ledger gives some theirs), then with one, which fills the
// first line's; bulletin entries among them set what their handle lines read.
class MergedLog {
 public:
  static constexpr int kIds = 24;
  static std::string Id(int k) { return "ID1000" + std::to_string(10 + k); }

  std::string Make(int rounds) {
    std::string log;
    for (int round = 0; round < rounds; ++round) {
      for (int k = 0; k < kIds; ++k) {
        // ID k gets its handle from round k / 2 on; a few IDs never.
        const bool with_handle = k % 5 != 4 && round >= k / 2;
        log += Conference(Id(k), with_handle ? "会議" + std::to_string(k) : "") + "\r\n";
        if ((round + k) % 7 == 0) {
          log += At({{1, "001   "}, {7, Id((k + round) % kIds)}, {17, "05/12 12:34   タイトル"}}) + "\r\n";
          log += At({{7, "掲示板" + std::to_string(round)}, {25, "検索キー："}}) + "\r\n";
        }
      }
    }
    return log;
  }

  static std::string Conference(const std::string& id, const std::string& handle) {
    return At({{1, " 012 CH01  "}, {12, id}, {21, handle}});
  }
};

TEST_F(LogRead, MergesThatChangeNothingArePassedOverOnlyWhenTheyDo) {
  AddRecord(MergedLog::Id(3), "台帳ハンドル", "memo");
  AddRecord(MergedLog::Id(4), "", "memo");
  const std::string log = MergedLog().Make(60);
  const Outcome expected = OneByOne(log, ParseMode::Merge, false);
  ASSERT_EQ(expected.listed.size(), static_cast<size_t>(MergedLog::kIds));
  // The handles that came late filled the first lines.
  ASSERT_NE(expected.listed[10].find(Sjis("会議10")), std::string::npos);
  const LogReadTuning tunings[] = {{512, 64, 3}, {997, 300, 4}, {4096, 1 << 20, 1}, {333, 1, 2}};
  for (const LogReadTuning& t : tunings) {
    for (int run = 0; run < 3; ++run) {
      const Outcome got = Read(log, ParseMode::Merge, false, t);
      ASSERT_EQ(got.listed, expected.listed) << "block " << t.block_bytes << " piece " << t.piece_bytes;
      ASSERT_TRUE(got.carried == expected.carried) << "block " << t.block_bytes;
    }
  }
}

// The bulletin pair runs ahead of its turn where the block knows what it reads. Each pair here
// comes long after its ID was listed (further than the blocks on their way), so that the
// preparers know the ID: listed without a handle, its first line takes the handle line's;
// with one, the pair changes nothing; and in mode 3 the pair lists the entry with the handle.
TEST_F(LogRead, ABulletinPairLongAfterItsIdWasListedDoesWhatItDoesInTurn) {
  const auto pair = [](const std::string& id, const std::string& handle) {
    return At({{1, "001   "}, {7, id}, {17, "05/12 12:34   タイトル"}}) + "\r\n" +
           At({{7, handle}, {25, "検索キー："}}) + "\r\n";
  };
  const auto others = [](int lines) {
    std::string text;
    for (int k = 0; k < lines; ++k) text += MergedLog::Conference("ID3" + std::to_string(10000 + k % 40), "会議") + "\r\n";
    return text;
  };
  // The IDs' lines within a piece, not first: a piece's first line is taken in its turn.
  const std::string log = others(3) + MergedLog::Conference("ID200001", "") + "\r\n" +
                          MergedLog::Conference("ID200002", "会議二") + "\r\n" + others(1500) +
                          pair("ID200001", "掲示板一") + pair("ID200002", "掲示板二") +
                          pair("ID200009", "掲示板九") + others(3);
  for (const ParseMode mode : {ParseMode::Merge, ParseMode::All}) {
    const Outcome expected = OneByOne(log, mode, false);
    if (mode == ParseMode::Merge) {
      ASSERT_NE(expected.listed[3].find(Sjis("掲示板一")), std::string::npos);
      ASSERT_EQ(expected.listed[4].find(Sjis("掲示板")), std::string::npos);
    }
    for (const LogReadTuning& t : {LogReadTuning{4096, 1024, 1}, LogReadTuning{8192, 2048, 2}}) {
      const Outcome got = Read(log, mode, false, t);
      ASSERT_EQ(got.listed, expected.listed) << "mode " << static_cast<int>(mode) << " block " << t.block_bytes;
      ASSERT_TRUE(got.carried == expected.carried) << "mode " << static_cast<int>(mode);
    }
  }
}

// What the preparers learnt holds only while the blocks' takes alone change the list: a turn
// between two logs that clears the list, or takes its handles, leaves the second log to list and
// fill them again, as reading the logs one after another does.
TEST_F(LogRead, ATurnThatChangesTheListEndsThePassingOver) {
  const std::string log = MergedLog().Make(40);
  for (const std::string name : {"a.log", "b.log"}) vorn::testing::WriteBytes(dir / name, log);
  const std::function<void()> changes[] = {
      [this] { capture_list.Clear(); },
      [this] {
        for (int k = 0; k < capture_list.Count(); ++k) {
          capture_list.Replace(k, WithHandle(capture_list.Line(k), "", 84));
        }
      }};
  const auto read = [&](SharedLogRead::Reader& reader, const std::string& name) {
    InputFile file(dir / name);
    TextDecoder decoder;
    EXPECT_EQ(reader.Read(ParseMode::Merge, file, decoder, {}, [](std::uint64_t, std::uint64_t) {}),
              LogReadStatus::Done);
  };
  for (const std::function<void()>& change : changes) {
    Start(false);
    for (const std::string name : {"a.log", "b.log"}) {
      if (name == "b.log") change();
      InputFile file(dir / name);
      TextDecoder decoder;
      ASSERT_EQ(ReadLogLines(ctx, ParseMode::Merge, file, decoder, [](std::uint64_t) {}, {512, 64, 0, false}),
                LogReadStatus::Done);
    }
    const Outcome expected = Result();
    for (int run = 0; run < 5; ++run) {
      Start(false);
      ASSERT_TRUE(SharedLogRead::Run(ctx, {512, 64, 3}, [&](SharedLogRead::Reader& reader) {
        read(reader, "a.log");
        reader.Queue([&change] {
          change();
          return true;
        });
        read(reader, "b.log");
      }));
      ASSERT_EQ(Result().listed, expected.listed);
    }
  }
}

// The workers follow the processors the process may run on, not those the machine has.
TEST(LogReadWorkers, CountTheProcessorsTheProcessMayRunOn) {
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  std::vector<int> processors;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) processors.push_back(cpu);
  }
  // Processors allowed, workers expected.
  const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {kMaxLogReadWorkers + 4, kMaxLogReadWorkers}};
  for (const auto& [count, workers] : cases) {
    if (static_cast<size_t>(count) > processors.size()) continue;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      cpu_set_t set;
      CPU_ZERO(&set);
      for (int k = 0; k < count; ++k) CPU_SET(processors[static_cast<size_t>(k)], &set);
      if (sched_setaffinity(0, sizeof set, &set) != 0) _exit(3);
      _exit(DefaultLogReadWorkers() == workers ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << count << " processors";
  }
}

// The address space the process uses now, in bytes.
rlim_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  rlim_t pages = 0;
  statm >> pages;
  return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Under a limit on the address space, a thread's stack may not fit: the read then prepares on
// the threads that did start, or on the calling thread, and lists the same.
TEST_F(LogRead, ThreadsThatCannotStartLeaveTheReadToFewerOrToTheCallingThread) {
  const std::string log = LogLines(3).Make(300);
  const Outcome expected = OneByOne(log, ParseMode::Merge, false);
  ASSERT_FALSE(expected.listed.empty());
  constexpr rlim_t kStack = SmallThread::kStackBytes;
  // Room for no thread's stack, for two workers but not the reader, and for all.
  for (const rlim_t room : {kStack / 2, 2 * kStack + kStack / 2, 8 * kStack}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // A read on the calling thread first, so that the one under the limit finds the room
      // it needs on the heap already: the limit then leaves `room` for stacks alone.
      Read(log, ParseMode::Merge, false, {512, 128, 0, false});
      capture_list.Clear();
      const rlim_t limit = AddressSpaceInUse() + room;
      const rlimit address_space{limit, limit};
      if (setrlimit(RLIMIT_AS, &address_space) != 0) _exit(3);
      try {
        const Outcome got = Read(log, ParseMode::Merge, false, {512, 128, 4});
        _exit(got.listed == expected.listed && got.carried == expected.carried ? 0 : 1);
      } catch (const std::bad_alloc&) {
        _exit(2);
      }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "room " << room;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "room " << room;
  }
}

}  // namespace
}  // namespace vorn::capture::testing
