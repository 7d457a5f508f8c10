#include "capture/capture_run.h"

#include "capture/capture_file.h"
#include "capture/input_source.h"

namespace vorn::capture {
namespace {

bool IsLogMode(int mode) { return mode == call_mode::kFileMerge || mode == call_mode::kFileAll; }

class Run final : public InputVisitor {
 public:
  Run(CaptureContext& ctx, const RunOptions& options, RunObserver& observer, std::uint64_t total)
      : ctx_(ctx), options_(options), observer_(observer), total_(total) {}

  void ReadEntry(const InputEntry& entry) {
    if (stopped_) return;
    if (!entry.problem.empty()) return Skip({entry.name, entry.problem});
    if (IsOpenDataFile(ctx_.ledger, entry.path)) return Skip({entry.name, OpenDataFileRefusal(entry.name)});
    FileStream file(entry.path);
    if (!file.ok()) return Skip({entry.name, file.error()});
    file_ = &file;
    // Only the file itself was named, not what it holds.
    named_name_ = entry.named ? entry.name : std::string();
    stopped_ = !ReadByContent(entry.name, file, *this, options_.member_bound);
    file_ = nullptr;
    done_bytes_ += entry.size;
  }

  bool Read(const std::string& name, ByteSource& source) override {
    if (started_ && !observer_.GoOn()) {
      result_.cancelled = true;
      return false;
    }
    started_ = true;
    const int mode = InputMode(options_, name, name == named_name_);
    observer_.Progress(name, 0, RunPercent());
    const auto progress = [&](int percent) { observer_.Progress(name, percent, RunPercent()); };
    const ReadResult read =
        mode == call_mode::kOnline
            ? FeedSourceAsTerminalLines(ctx_, source, options_.encoding)
            : ReadCaptureContents(ctx_, source, mode, progress, options_.encoding, true);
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

  void Skip(InputSkip skip) override {
    observer_.Skipped(skip);
    result_.skipped.push_back(std::move(skip));
  }

  RunResult Result() && { return std::move(result_); }

 private:
  int RunPercent() const {
    if (total_ == 0) return 0;
    const std::uint64_t done = done_bytes_ + (file_ != nullptr ? file_->Consumed() : 0);
    return static_cast<int>(std::min<std::uint64_t>(done, total_) * 100 / total_);
  }

  CaptureContext& ctx_;
  const RunOptions& options_;
  RunObserver& observer_;
  const std::uint64_t total_;
  std::uint64_t done_bytes_ = 0;
  const FileStream* file_ = nullptr;
  std::string named_name_;
  bool started_ = false;
  bool stopped_ = false;
  RunResult result_;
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
  Run run(ctx, options, observer, total);
  for (const InputEntry& entry : entries) run.ReadEntry(entry);
  ctx.state.CallMode = call_mode::kPasteId;
  return std::move(run).Result();
}

}  // namespace vorn::capture
