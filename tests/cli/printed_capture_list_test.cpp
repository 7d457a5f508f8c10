// The list that `capture --mode all` prints as it grows: lines given in runs must print, count
// and be taken back exactly as lines appended one by one.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "capture/capture_list.h"
#include "cli/printed_capture_list.h"
#include "support/test_support.h"
#include "text/cp932.h"

namespace vorn::cli {
namespace {

// Standard output sent to a file of the test's own while it lives.
class StandardOutputToFile {
 public:
  explicit StandardOutputToFile(const std::filesystem::path& path) : path_(path) {
    std::fflush(stdout);
    saved_ = ::dup(1);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 1);
    ::close(fd);
  }
  ~StandardOutputToFile() { Restore(); }
  StandardOutputToFile(const StandardOutputToFile&) = delete;
  StandardOutputToFile& operator=(const StandardOutputToFile&) = delete;

  std::string Written() {
    Restore();
    return vorn::testing::ReadBytes(path_);
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stdout);
    ::dup2(saved_, 1);
    ::close(saved_);
    saved_ = -1;
  }

  std::filesystem::path path_;
  int saved_ = -1;
};

// Standard output on a socket that keeps each write a message of its own, read on a thread:
// the sizes of the writes made while it lives.
class WritesToStandardOutput {
 public:
  WritesToStandardOutput() {
    int ends[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
    std::fflush(stdout);
    saved_ = ::dup(1);
    ::dup2(ends[0], 1);
    ::close(ends[0]);
    read_end_ = ends[1];
    reader_ = std::thread([this] {
      std::vector<char> message(size_t{1} << 20);
      ssize_t n = 0;
      while ((n = ::read(read_end_, message.data(), message.size())) > 0) sizes_.push_back(static_cast<size_t>(n));
    });
  }
  WritesToStandardOutput(const WritesToStandardOutput&) = delete;
  WritesToStandardOutput& operator=(const WritesToStandardOutput&) = delete;

  std::vector<size_t> Sizes() {
    std::fflush(stdout);
    ::dup2(saved_, 1);  // the socket's last writing end: the reader sees its end
    ::close(saved_);
    reader_.join();
    ::close(read_end_);
    return sizes_;
  }

 private:
  int saved_ = -1;
  int read_end_ = -1;
  std::thread reader_;
  std::vector<size_t> sizes_;
};

struct LineRun {
  std::vector<std::string> lines;
};
struct RemoveLast {};
// Line `back` lines before the last (0 the last) becomes `line`, as a rule completes an entry.
struct ReplaceLine {
  int back;
  std::string line;
};
// A line appended alone, a run, a removal or a replacement.
using Step = std::variant<std::string, LineRun, RemoveLast, ReplaceLine>;

std::string Joined(const LineRun& run) {
  std::string bytes;
  for (const std::string& line : run.lines) bytes.append(line).push_back('\n');
  return bytes;
}

// Each step on `list` as given, and on `model` one line at a time.
void Apply(const Step& step, capture::CaptureList& list, capture::VectorCaptureList& model) {
  if (const auto* line = std::get_if<std::string>(&step)) {
    list.Append(*line);
    model.Append(*line);
  } else if (const auto* run = std::get_if<LineRun>(&step)) {
    list.AppendRun(Joined(*run), static_cast<int>(run->lines.size()));
    for (const std::string& l : run->lines) model.Append(l);
  } else if (const auto* replace = std::get_if<ReplaceLine>(&step)) {
    list.Replace(list.Count() - 1 - replace->back, replace->line);
    model.Replace(model.Count() - 1 - replace->back, replace->line);
  } else {
    list.RemoveLast();
    model.RemoveLast();
  }
}

// Sequences as a read in mode 3 makes them: runs of entries, an entry in order now and then,
// and a bulletin handle line taking back the entry listed just before.
const std::vector<std::vector<Step>> kSequences = {
    {LineRun{{"a1", "a2", "a3"}}, LineRun{{"b1"}}, LineRun{{"c1", "c2"}}},
    {LineRun{{"a1", "a2", "bulletin"}}, RemoveLast{}, std::string("bulletin with handle"),
     LineRun{{"c1", "c2"}}},
    {LineRun{{}}, std::string("alone"), LineRun{{}}, RemoveLast{}, LineRun{{"x"}}, RemoveLast{},
     LineRun{{}}},
    {std::string("first"), LineRun{{"bulletin"}}, RemoveLast{}, std::string("completed")},
    {LineRun{{"", "after an empty line", ""}}, LineRun{{"\x82\xa0 cp932", "\x83\x4e\x83\x8a"}}},
    {std::string("\x82\xa0 last"), LineRun{{"y1", "y2"}}, RemoveLast{},
     LineRun{{"z1", "z2", "the read's last"}}},
    // The lines held are replaced and taken back wherever they lie in the list's ring.
    {std::string("r1"), std::string("r2"), std::string("r3"), ReplaceLine{1, "r2 completed"},
     ReplaceLine{0, "r3 with a longer handle"}, RemoveLast{}, std::string("r4"), std::string("r5"),
     RemoveLast{}, RemoveLast{}, std::string("r6"), ReplaceLine{0, "r6 completed"},
     LineRun{{"s1", "s2"}}, ReplaceLine{1, "s1 completed"}},
};

TEST(PrintedCaptureList, RunsPrintCountAndAreTakenBackAsLinesOneByOne) {
  vorn::testing::TempDir dir;
  for (const bool utf8 : {false, true}) {
    for (size_t k = 0; k < kSequences.size(); ++k) {
      const std::string where = "sequence " + std::to_string(k) + (utf8 ? " in UTF-8" : "");
      capture::VectorCaptureList model;
      StandardOutputToFile out(dir.path() / "out.txt");
      {
        PrintedCaptureList printed(utf8);
        for (const Step& step : kSequences[k]) {
          Apply(step, printed, model);
          ASSERT_EQ(printed.Count(), model.Count()) << where;
          // The lines last listed are the ones a rule may read, replace and take back.
          const auto* run = std::get_if<LineRun>(&step);
          if (std::holds_alternative<std::string>(step) || (run != nullptr && !run->lines.empty())) {
            EXPECT_EQ(printed.Line(model.Count() - 1), model.Line(model.Count() - 1)) << where;
          }
          if (const auto* replace = std::get_if<ReplaceLine>(&step)) {
            const int at = model.Count() - 1 - replace->back;
            EXPECT_EQ(printed.Line(at), model.Line(at)) << where;
          }
        }
        ASSERT_TRUE(printed.Finish()) << where;
      }
      std::string expected;
      for (const std::string& line : model.lines()) {
        expected.append(utf8 ? text::Cp932ToUtf8(line) : line).push_back('\n');
      }
      EXPECT_EQ(out.Written(), expected) << where;
    }
  }
}

// Written in runs, the list is written in the same pieces as line by line: what else the
// program says on standard error falls between the same lines.
TEST(PrintedCaptureList, RunsAreWrittenInTheSamePiecesAsLinesOneByOne) {
  std::mt19937 random(11);
  // First a line that brings the block to its size exactly, with its LF, then any lines.
  std::vector<std::string> lines(655, std::string(99, 'x'));
  lines.emplace_back(36, 'y');
  for (int k = 0; k < 6000; ++k) {
    const size_t length = k % 1500 == 7 ? 70000 + random() % 70000 : random() % 300;
    lines.emplace_back(length, static_cast<char>('a' + k % 26));
  }
  // A plain printer writes the lines as it is given them: the list, which holds its last two
  // lines, must cut its blocks where that printer does.
  const auto printed_alone = [&] {
    WritesToStandardOutput writes;
    LinePrinter printer(false);
    for (const std::string& line : lines) printer.Print(line);
    EXPECT_TRUE(printer.Finish());
    return writes.Sizes();
  };
  const auto written = [&](bool in_runs) {
    WritesToStandardOutput writes;
    PrintedCaptureList printed(false);
    for (size_t k = 0; k < lines.size();) {
      const size_t n = in_runs ? std::min<size_t>(random() % 60, lines.size() - k) : 1;
      std::string run;
      for (size_t j = k; j < k + n; ++j) run.append(lines[j]).push_back('\n');
      if (in_runs) {
        printed.AppendRun(run, static_cast<int>(n));
      } else {
        printed.Append(lines[k]);
      }
      k += n;
    }
    EXPECT_TRUE(printed.Finish());
    return writes.Sizes();
  };
  const std::vector<size_t> one_by_one = written(false);
  EXPECT_GT(one_by_one.size(), 20U);
  EXPECT_EQ(written(true), one_by_one);
  EXPECT_EQ(printed_alone(), one_by_one);
}

// The default of every other list: a run is its lines appended in turn.
TEST(CaptureList, ARunIsItsLinesAppendedInTurn) {
  for (const std::vector<Step>& sequence : kSequences) {
    capture::VectorCaptureList by_runs;
    capture::VectorCaptureList model;
    for (const Step& step : sequence) Apply(step, by_runs, model);
    EXPECT_EQ(by_runs.lines(), model.lines());
  }
}

}  // namespace
}  // namespace vorn::cli
