#include "capture/capture_run.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <optional>

#include "capture/capture_file.h"
#include "capture/input_source.h"
#include "capture/log_read.h"
#include "capture/text_decoder.h"
#include "platform/processors.h"

namespace vorn::capture {
namespace {

bool IsLogMode(int mode) { return mode == call_mode::kFileMerge || mode == call_mode::kFileAll; }

// The calling thread's side of a run: the list, the observer, and what the run counts.
class Taker {
 public:
  Taker(CaptureContext& ctx, const RunOptions& options, RunObserver& observer, std::uint64_t total)
      : ctx_(ctx), options_(options), observer_(observer), total_(total) {}

  // An input's turn begins, `run_done` bytes of the run read; false when the user stops the
  // run before it.
  bool Begin(const std::string& name, std::uint64_t run_done) {
    if (started_ && !observer_.GoOn()) {
      result_.cancelled = true;
      return false;
    }
    started_ = true;
    Progress(name, 0, run_done);
    return true;
  }

  void Progress(const std::string& name, int percent, std::uint64_t run_done) {
    observer_.Progress(name, percent, RunPercent(run_done));
  }

  // An input's turn ends with what its read gave; false when the run stops there.
  bool End(const std::string& name, const ReadResult& read) {
    switch (read.status) {
      case ReadStatus::Done:
        ++result_.read;
        return true;
      case ReadStatus::OutOfMemory:
        result_.out_of_memory = true;
        return false;
      case ReadStatus::CannotOpen:
      case ReadStatus::ReadError:
        Skip({name, read.error_text});
        return true;
    }
    return true;
  }

  // The whole of an input read here and now, with the bytes of the run read so far.
  bool ReadWhole(const std::string& name, int mode, ByteSource& source,
                 const std::function<std::uint64_t()>& run_done) {
    if (!Begin(name, run_done())) return false;
    const auto progress = [&](int percent) { Progress(name, percent, run_done()); };
    return End(name, mode == call_mode::kOnline
                         ? FeedSourceAsTerminalLines(ctx_, source, options_.encoding)
                         : ReadCaptureContents(ctx_, source, mode, progress, options_.encoding, true,
                                               options_.tuning));
  }

  void Skip(InputSkip skip) {
    observer_.Skipped(skip);
    result_.skipped.push_back(std::move(skip));
  }

  void OutOfMemory() { result_.out_of_memory = true; }
  RunResult Result() && { return std::move(result_); }

 private:
  int RunPercent(std::uint64_t done) const {
    if (total_ == 0) return 0;
    return static_cast<int>(std::min<std::uint64_t>(done, total_) * 100 / total_);
  }

  CaptureContext& ctx_;
  const RunOptions& options_;
  RunObserver& observer_;
  const std::uint64_t total_;
  bool started_ = false;
  RunResult result_;
};

// The inputs gone through in order: files opened, archives and their members. With a shared
// read this runs on its reader's thread, which reads the logs ahead and hands everything else to
// the calling thread in its turn; without one it runs on the calling thread itself.
class Walk final : public InputVisitor {
 public:
  Walk(CaptureContext& ctx, const RunOptions& options, Taker& taker, SharedLogRead::Reader* shared)
      : ctx_(ctx), options_(options), taker_(taker), shared_(shared) {}

  void ReadEntry(const InputEntry& entry) {
    if (stopped_) return;
    if (!entry.problem.empty()) return Skip({entry.name, entry.problem});
    if (IsOpenDataFile(ctx_.ledger, entry.path)) return Skip({entry.name, OpenDataFileRefusal(entry.name)});
    // The open data file's lock file, found in a folder, is the program's own: passed over.
    if (!entry.named && entry.path.extension() == ".lock" &&
        IsOpenDataFile(ctx_.ledger, entry.path.parent_path() / entry.path.stem())) {
      done_bytes_ += entry.size;
      return;
    }
    FileStream file(entry.path);
    if (!file.ok()) return Skip({entry.name, file.error()});
    file_ = &file;
    // Only the file itself was named, not what it holds.
    named_name_ = entry.named ? entry.name : std::string();
    if (!ReadByContent(entry.name, file, *this, options_.member_bound)) stopped_ = true;
    file_ = nullptr;
    done_bytes_ += entry.size;
  }

  bool Read(const std::string& name, ByteSource& source) override {
    if (stopped_) return false;
    const int mode = InputMode(options_, name, name == named_name_);
    const auto whole = [&] { return taker_.ReadWhole(name, mode, source, [this] { return RunDone(); }); };
    const bool go_on = shared_ == nullptr ? whole()
                       : IsLogMode(mode)  ? ReadShared(name, static_cast<ParseMode>(mode), source)
                                          : shared_->RunInTurn(whole);
    if (!go_on) stopped_ = true;
    return go_on;
  }

  void Skip(InputSkip skip) override {
    if (shared_ == nullptr) return taker_.Skip(std::move(skip));
    // A turn may come after the walk has ended: it holds nothing of the walk's.
    if (!shared_->Queue([&taker = taker_, skip] {
          taker.Skip(skip);
          return true;
        })) {
      stopped_ = true;
    }
  }

 private:
  // What the calling thread keeps of a log read ahead: made when the log's turn comes.
  struct SharedLog {
    std::optional<SharedLogContents> contents;
    std::uint64_t run_done = 0;  // as the reader had it for the block taken last
  };

  // The log's blocks queued between its turns of beginning and end.
  bool ReadShared(const std::string& name, ParseMode mode, ByteSource& source) {
    const auto log = std::make_shared<SharedLog>();
    const std::uint64_t size = source.size();
    Taker& taker = taker_;
    const bool begun = shared_->Queue([&taker, &ctx = ctx_, name, mode, size, log, at = RunDone()] {
      if (!taker.Begin(name, at)) return false;
      // The meter lives in the log it reads: a plain pointer back.
      SharedLog* kept = log.get();
      kept->run_done = at;
      kept->contents.emplace(ctx, mode, size,
                             [&taker, name, kept](int percent) { taker.Progress(name, percent, kept->run_done); });
      return true;
    });
    if (!begun) return false;
    TextDecoder decoder(options_.encoding);
    const LogReadStatus status = shared_->Read(
        mode, source, decoder, [this] { return RunDone(); },
        [log](std::uint64_t position, std::uint64_t run_done) {
          log->run_done = run_done;
          log->contents->Taken(position);
        });
    if (status == LogReadStatus::Stopped) return false;
    const bool failed = status == LogReadStatus::ReadError;
    return shared_->Queue([&taker, name, log, status, at = RunDone(),
                           error = failed ? source.error() : std::string(),
                           error_number = failed ? source.error_number() : 0] {
      log->run_done = at;
      return taker.End(name, log->contents->End(status, error, error_number));
    });
  }

  std::uint64_t RunDone() const { return done_bytes_ + (file_ != nullptr ? file_->Consumed() : 0); }

  CaptureContext& ctx_;
  const RunOptions& options_;
  Taker& taker_;
  SharedLogRead::Reader* const shared_;
  std::uint64_t done_bytes_ = 0;
  const FileStream* file_ = nullptr;
  std::string named_name_;
  bool stopped_ = false;
};

}  // namespace

RunOptions RunOptions::Chosen(std::optional<int> mode, text::InputEncoding encoding) {
  RunOptions options;
  if (mode && IsLogMode(*mode)) options.log_mode = *mode;
  options.named_mode = mode;
  options.encoding = encoding;
  return options;
}

int InputMode(const RunOptions& options, std::string_view name, bool named) {
  const auto chosen = options.named_mode;
  if (chosen && (!IsLogMode(*chosen) || named)) return *chosen;
  const int by_name = CaptureModeForPath(std::filesystem::path(std::string(name)));
  return by_name == call_mode::kFileMerge ? options.log_mode : by_name;
}

RunResult ReadInputs(CaptureContext& ctx, const std::vector<std::filesystem::path>& operands,
                     const RunOptions& options, RunObserver& observer) {
  const std::vector<InputEntry> entries = ListInputs(operands);
  std::uint64_t total = 0;
  for (const InputEntry& entry : entries) total += entry.size;
  ctx.capture_list.Clear();
  ctx.state.PickMemos.clear();
  ctx.state.PickCount = 0;
  LogReadTuning tuning = options.tuning;
  if (!tuning.read_ahead) {
    const bool packed = std::any_of(entries.begin(), entries.end(),
                                    [](const InputEntry& entry) { return NamedAsArchive(entry.name); });
    tuning.read_ahead = packed && platform::UsableProcessors() >= 2;
  }
  Taker taker(ctx, options, observer, total);
  const auto walk = [&](SharedLogRead::Reader* shared) {
    Walk inputs(ctx, options, taker, shared);
    for (const InputEntry& entry : entries) inputs.ReadEntry(entry);
  };
  try {
    if (!SharedLogRead::Run(ctx, tuning, [&](SharedLogRead::Reader& shared) { walk(&shared); })) {
      walk(nullptr);
    }
  } catch (const std::bad_alloc&) {
    StopForOutOfMemory(ctx.state);
    taker.OutOfMemory();
  }
  ctx.state.CallMode = call_mode::kPasteId;
  return std::move(taker).Result();
}

}  // namespace vorn::capture
