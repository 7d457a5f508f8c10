// The list that `capture --mode all` prints as it grows: lines given in runs must print, count
// and be taken back exactly as lines appended one by one.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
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

struct LineRun {
  std::vector<std::string> lines;
};
struct RemoveLast {};
// A line appended alone, a run, or a removal.
using Step = std::variant<std::string, LineRun, RemoveLast>;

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
          // The line just listed is the one a rule may read and take back.
          const auto* run = std::get_if<LineRun>(&step);
          if (std::holds_alternative<std::string>(step) || (run != nullptr && !run->lines.empty())) {
            EXPECT_EQ(printed.Line(model.Count() - 1), model.Line(model.Count() - 1)) << where;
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
