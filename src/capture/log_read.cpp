#include "capture/log_read.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "capture/log_block.h"

namespace vorn::capture {
namespace {

struct Slot {
  LogBlock block;
  bool prepared = false;
};

// Threads that prepare the blocks handed to them, each over a state of its own.
class Preparers {
 public:
  Preparers(int count, const CaptureContext& ctx) {
    for (int i = 0; i < count; ++i) threads_.emplace_back([this, &ctx] { Run(ctx); });
  }
  ~Preparers() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
      queue_.clear();
    }
    work_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  Preparers(const Preparers&) = delete;
  Preparers& operator=(const Preparers&) = delete;

  void Submit(Slot& slot) {
    {
      const std::lock_guard lock(mutex_);
      slot.prepared = false;
      queue_.push_back(&slot);
    }
    work_.notify_one();
  }

  void WaitFor(const Slot& slot) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return slot.prepared; });
  }

 private:
  void Run(const CaptureContext& ctx) {
    // Line-only rules read nothing of the state but the mode, and change it not at all.
    CaptureState scratch_state;
    scratch_state.CallMode = ctx.state.CallMode;
    CaptureContext scratch{scratch_state, ctx.ledger,      ctx.options,     ctx.settings,
                           ctx.prompter,  ctx.ui,          ctx.clock,       ctx.capture_list,
                           ctx.online_list, ctx.online_list_open};
    while (true) {
      Slot* slot = nullptr;
      {
        std::unique_lock lock(mutex_);
        work_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        slot = queue_.front();
        queue_.pop_front();
      }
      slot->block.Prepare(scratch);
      {
        const std::lock_guard lock(mutex_);
        slot->prepared = true;
      }
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  std::deque<Slot*> queue_;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

// The length of `text` up to and with its last CR or LF, 0 without one.
size_t UpToLastLineEnd(std::string_view text) {
  const size_t end = text.find_last_of("\r\n");
  return end == std::string_view::npos ? 0 : end + 1;
}

bool Views(const std::vector<char>& bytes, std::string_view text) {
  return text.data() >= bytes.data() && text.data() + text.size() <= bytes.data() + bytes.size();
}

}  // namespace

int DefaultLogReadWorkers() {
  const auto processors = getenv("VW") ? atoi(getenv("VW")) + 1 : static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(processors - 1, 0, 7);
}

LogReadStatus ReadLogLines(CaptureContext& ctx, InputFile& file, TextDecoder& decoder,
                           const std::function<void(std::uint64_t)>& taken,
                           const LogReadTuning& tuning) {
  const size_t block_bytes = tuning.block_bytes;
  // A file of one block has nothing to prepare beside it.
  const bool one_block = file.size() > 0 && file.size() <= block_bytes;
  const int workers = one_block ? 0 : tuning.workers;
  const size_t depth = static_cast<size_t>(workers) + (getenv("VD") ? atoi(getenv("VD")) : 2);

  std::deque<std::unique_ptr<Slot>> in_flight;
  std::vector<std::unique_ptr<Slot>> spare;
  // Declared after the slots, so that its threads have stopped before the slots go.
  Preparers preparers(workers, ctx);
  CaptureState inline_state;
  inline_state.CallMode = ctx.state.CallMode;
  CaptureContext inline_scratch{inline_state,  ctx.ledger, ctx.options,      ctx.settings,
                                ctx.prompter,  ctx.ui,     ctx.clock,        ctx.capture_list,
                                ctx.online_list, ctx.online_list_open};

  std::string carry;  // the unfinished last line of the blocks read so far
  bool after_cr = false;
  bool first = true;
  bool end = false;
  bool failed = false;
  while (true) {
    while (!end && in_flight.size() < (workers > 0 ? depth : 1)) {
      std::unique_ptr<Slot> slot;
      if (spare.empty()) {
        slot = std::make_unique<Slot>();
      } else {
        slot = std::move(spare.back());
        spare.pop_back();
      }
      LogBlock& block = slot->block;
      block.raw.resize(block_bytes);
      const long long n = file.ReadBlock(block.raw.data(), block_bytes);
      if (n < 0) {
        failed = end = true;
        break;
      }
      block.last = end = static_cast<size_t>(n) < block_bytes;
      std::string_view decoded =
          decoder.Decode(std::string_view(block.raw.data(), static_cast<size_t>(n)), first, block.last);
      first = false;
      if (!Views(block.raw, decoded)) {
        block.decoded.assign(decoded);
        decoded = block.decoded;
      }
      const size_t cut = block.last ? decoded.size() : UpToLastLineEnd(decoded);
      if (cut == 0 && !block.last) {
        // A line longer than the block goes on in the next one.
        if (!decoded.empty()) after_cr = false;
        carry.append(decoded);
        spare.push_back(std::move(slot));
        continue;
      }
      block.text = decoded.substr(0, cut);
      block.carried = std::move(carry);
      block.after_cr = after_cr;
      block.end_position = file.position();
      carry.assign(decoded.substr(cut));
      after_cr = carry.empty() && cut > 0 && decoded[cut - 1] == '\r';
      if (workers > 0) {
        preparers.Submit(*slot);
      } else {
        block.Prepare(inline_scratch);
      }
      in_flight.push_back(std::move(slot));
    }
    if (in_flight.empty()) break;
    if (workers > 0) preparers.WaitFor(*in_flight.front());
    in_flight.front()->block.Take(ctx);
    taken(in_flight.front()->block.end_position);
    ctx.ui.PumpEvents();
    spare.push_back(std::move(in_flight.front()));
    in_flight.pop_front();
  }
  return failed ? LogReadStatus::ReadError : LogReadStatus::Done;
}

}  // namespace vorn::capture
