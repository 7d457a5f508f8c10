#include "capture/log_read.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "capture/listed_ids.h"
#include "capture/log_block.h"
#include "capture/small_thread.h"
#include "platform/processors.h"

namespace vorn::capture {
namespace {

// Buffers of the file's text, each shared by the pieces cut from it and back in the pool when
// the last of them has been taken, on whichever thread that is.
class TextBuffers {
 public:
  std::shared_ptr<std::vector<char>> Get() {
    std::unique_ptr<std::vector<char>> buffer;
    {
      const std::lock_guard lock(pool_->mutex);
      if (!pool_->free.empty()) {
        buffer = std::move(pool_->free.back());
        pool_->free.pop_back();
      }
    }
    if (!buffer) buffer = std::make_unique<std::vector<char>>();
    return {buffer.release(), [pool = pool_](std::vector<char>* returned) {
              const std::lock_guard lock(pool->mutex);
              pool->free.emplace_back(returned);
            }};
  }

 private:
  // Outlives the reader while blocks still hold buffers.
  struct Pool {
    std::mutex mutex;
    std::vector<std::unique_ptr<std::vector<char>>> free;
  };
  std::shared_ptr<Pool> pool_ = std::make_shared<Pool>();
};

// The file read block by block, and handed on in pieces of whole lines, each in a LogBlock of
// its own that views the text it was cut from.
class BlockFiller {
 public:
  BlockFiller(ByteSource& file, TextDecoder& decoder, const LogReadTuning& tuning, TextBuffers& buffers)
      : file_(file), decoder_(decoder), buffers_(buffers), block_bytes_(tuning.block_bytes),
        piece_bytes_(std::max<size_t>(1, tuning.piece_bytes)) {}

  enum class Result { Filled, Failed };

  Result Fill(LogBlock& block) {
    while (rest_.empty() && !final_piece_) {
      if (ended_ || !ReadMore()) return Result::Failed;
    }
    const std::string_view piece = rest_.substr(0, PieceLength());
    rest_.remove_prefix(piece.size());
    block.storage = storage_;
    block.text = piece;
    block.carried = std::move(carry_);
    carry_.clear();
    block.after_cr = after_cr_;
    block.end_position = file_.position();
    after_cr_ = !piece.empty() && piece.back() == '\r';
    if (rest_.empty()) {
      storage_.reset();
      // What is left after the read's last line end begins the next piece's first line.
      carry_ = std::move(next_carry_);
      next_carry_.clear();
      if (!carry_.empty()) after_cr_ = false;
    }
    block.last = ended_ && rest_.empty();
    final_piece_ = false;
    return Result::Filled;
  }

 private:
  // Reads and decodes the next block; false after a read error.
  bool ReadMore() {
    std::shared_ptr<std::vector<char>> read = buffers_.Get();
    read->resize(block_bytes_);
    const long long n = file_.ReadBlock(read->data(), block_bytes_);
    if (n < 0) return false;
    ended_ = static_cast<size_t>(n) < block_bytes_;
    std::string_view decoded =
        decoder_.Decode(std::string_view(read->data(), static_cast<size_t>(n)), first_, ended_);
    first_ = false;
    if (decoded.data() < read->data() || decoded.data() + decoded.size() > read->data() + read->size()) {
      // Converted text lasts only until the decoder's next call.
      read = buffers_.Get();
      read->assign(decoded.begin(), decoded.end());
      decoded = std::string_view(read->data(), read->size());
    }
    const size_t cut = ended_ ? decoded.size() : UpToLastLineEnd(decoded);
    if (cut == 0 && !ended_) {
      // A line longer than the block goes on in the next one.
      if (!decoded.empty()) after_cr_ = false;
      carry_.append(decoded);
      return true;
    }
    storage_ = std::move(read);
    rest_ = decoded.substr(0, cut);
    next_carry_.assign(decoded.substr(cut));
    // The end of the read still makes a piece: it ends a line left unfinished before.
    final_piece_ = ended_ && rest_.empty();
    return true;
  }

  // Up to the last line end within a piece's size, or the whole of a longer first line (at
  // the end of the file, the rest: its last line may have no line end).
  size_t PieceLength() const {
    if (rest_.size() <= piece_bytes_) return rest_.size();
    size_t end = rest_.find_last_of("\r\n", piece_bytes_ - 1);
    if (end == std::string_view::npos) end = rest_.find_first_of("\r\n");
    return end == std::string_view::npos ? rest_.size() : end + 1;
  }

  // The length of `text` up to and with its last CR or LF, 0 without one.
  static size_t UpToLastLineEnd(std::string_view text) {
    const size_t end = text.find_last_of("\r\n");
    return end == std::string_view::npos ? 0 : end + 1;
  }

  ByteSource& file_;
  TextDecoder& decoder_;
  TextBuffers& buffers_;  // shared by the reads of a run
  const size_t block_bytes_;
  const size_t piece_bytes_;
  std::shared_ptr<std::vector<char>> storage_;  // the text of the last read
  std::string_view rest_;    // the whole lines of the last read not yet handed on
  std::string carry_;        // the start of the next piece's first line
  std::string next_carry_;   // what follows the last read's last line end
  bool after_cr_ = false;
  bool first_ = true;
  bool ended_ = false;
  bool final_piece_ = false;
};

// One thread runs the reader's function, which reads the blocks, `workers` prepare them, the
// calling thread takes them and runs the reader's turns in order; `depth` blocks circulate
// between them.
class Pipeline final : public SharedLogRead::Reader {
 public:
  Pipeline(const ledger::Ledger& ledger, bool hp_van, const LogReadTuning& tuning)
      : ledger_(ledger), hp_van_(hp_van), tuning_(tuning) {}
  ~Pipeline() override { Stop(); }
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;

  // Starts up to `tuning.workers` preparing threads, then the reader running `read`, with
  // enough blocks on their way that the preparers keep ahead of the calling thread. A thread
  // that cannot start (no memory for its stack, a limit on threads) means fewer workers; false,
  // with nothing read, when the reader could not start, or no worker did and the tuning does
  // not read ahead.
  bool Start(const std::function<void(Reader&)>& read) {
    int started = 0;
    while (started < tuning_.workers && StartThread([this] { Prepare(); })) ++started;
    // Without workers the calling thread parses each block as the reader hands it on.
    in_turn_ = started == 0;
    if (in_turn_ && !tuning_.read_ahead.value_or(false)) return false;
    {
      const std::lock_guard lock(mutex_);
      // Two for each thread that prepares, the calling one too, and four more: on few
      // processors the reader then reads on while the others are busy.
      for (int i = 0; i < 2 * (started + 1) + 4; ++i) {
        slots_.push_back(std::make_unique<Slot>());
        free_.push_back(slots_.back().get());
      }
    }
    if (!StartThread([this, &read] { RunReader(read); })) {
      Stop();
      return false;
    }
    return true;
  }

  // On the calling thread: takes the blocks and runs the turns in order until the reader is
  // done or a turn stops the run.
  void TakeAll(CaptureContext& ctx) {
    seen_changes_ = ctx.capture_list.Changes();
    while (Item* item = Next()) {
      if (item->failure) std::rethrow_exception(item->failure);
      if (item->slot == nullptr) {
        const bool go_on = item->turn();
        FinishTurn(go_on);
        if (!go_on) return Stop();
        continue;
      }
      Slot& slot = *item->slot;
      if (in_turn_) {
        slot.block.ParseInTurn(ctx, slot.settings.mode);
      } else {
        ListedIds* listed = TrustedListed(ctx);
        if (listed == nullptr && slot.block.PassedOver()) slot.block.Prepare(ledger_, slot.settings, nullptr);
        slot.block.Take(ctx, listed);
        seen_changes_ = ctx.capture_list.Changes();
      }
      (*slot.taken)(slot.block.end_position, slot.stamp);
      ctx.ui.PumpEvents();
      Release();
    }
  }

  LogReadStatus Read(ParseMode mode, ByteSource& file, TextDecoder& decoder,
                     const std::function<std::uint64_t()>& stamp, SharedLogRead::Taken taken) override {
    BlockFiller filler(file, decoder, tuning_, buffers_);
    const auto shared_taken = std::make_shared<const SharedLogRead::Taken>(std::move(taken));
    while (Slot* slot = Await(slot_freed_, free_)) {
      if (filler.Fill(slot->block) == BlockFiller::Result::Failed) {
        const std::lock_guard lock(mutex_);
        free_.push_back(slot);
        return LogReadStatus::ReadError;
      }
      slot->settings = {mode, hp_van_};
      slot->taken = shared_taken;
      slot->stamp = stamp ? stamp() : 0;
      slot->prepared = in_turn_;
      const bool last = slot->block.last;
      {
        const std::lock_guard lock(mutex_);
        if (!in_turn_) to_prepare_.push_back(slot);
        in_order_.push_back({slot, {}, nullptr, {}});
      }
      (in_turn_ ? block_ready_ : block_read_).notify_one();
      if (last) return LogReadStatus::Done;
    }
    return LogReadStatus::Stopped;
  }

  bool Queue(SharedLogRead::Turn turn) override { return Push({nullptr, std::move(turn), nullptr, {}}); }

  bool RunInTurn(SharedLogRead::Turn turn) override {
    TurnOutcome outcome;
    if (!Push({nullptr, std::move(turn), &outcome, {}})) return false;
    std::unique_lock lock(mutex_);
    turn_done_.wait(lock, [&] { return stop_ || outcome.run; });
    return outcome.run && outcome.go_on;
  }

 private:
  struct Slot {
    LogBlock block;
    ReadSettings settings;
    std::shared_ptr<const SharedLogRead::Taken> taken;
    std::uint64_t stamp = 0;
    bool prepared = false;  // ready to be taken: at once when the calling thread parses it
  };
  struct TurnOutcome {
    bool run = false;
    bool go_on = false;
  };
  // A block, a turn, or what the reader threw.
  struct Item {
    Slot* slot = nullptr;
    SharedLogRead::Turn turn;
    TurnOutcome* outcome = nullptr;  // where a reader waiting for the turn hears of it
    std::exception_ptr failure;
  };

  bool Push(Item item) {
    {
      const std::lock_guard lock(mutex_);
      if (stop_) return false;
      in_order_.push_back(std::move(item));
    }
    block_ready_.notify_one();
    return true;
  }

  // The next block or turn in order once it is ready, or nullptr after the last. Rather than
  // wait, the calling thread prepares a block itself: where the workers do not keep ahead of it
  // (two processors, or a log with few entries), it shares their work.
  Item* Next() {
    std::unique_lock lock(mutex_);
    while (!(in_order_.empty() ? read_all_
                               : in_order_.front().slot == nullptr || in_order_.front().slot->prepared)) {
      if (to_prepare_.empty()) {
        block_ready_.wait(lock);
        continue;
      }
      Slot* slot = to_prepare_.front();
      to_prepare_.pop_front();
      lock.unlock();
      slot->block.Prepare(ledger_, slot->settings, ListedToPrepare());
      lock.lock();
      slot->prepared = true;
    }
    return in_order_.empty() ? nullptr : &in_order_.front();
  }

  // What the preparers read of listed_ holds while nothing but the takes changes the list: a
  // turn or the window that changes it between two takes ends the trust for the rest of the
  // read, and the blocks prepared by it are prepared again. A list that counts no changes is
  // never trusted.
  ListedIds* TrustedListed(const CaptureContext& ctx) {
    if (!seen_changes_ || ctx.capture_list.Changes() != seen_changes_) {
      listed_trusted_.store(false, std::memory_order_relaxed);
    }
    return listed_trusted_.load(std::memory_order_relaxed) ? &listed_ : nullptr;
  }
  const ListedIds* ListedToPrepare() const {
    return listed_trusted_.load(std::memory_order_relaxed) ? &listed_ : nullptr;
  }

  // The block Next gave has been taken.
  void Release() {
    {
      const std::lock_guard lock(mutex_);
      Slot* slot = in_order_.front().slot;
      // Its text goes back to the reader once every piece cut from it is taken.
      slot->block.storage.reset();
      slot->taken.reset();
      free_.push_back(slot);
      in_order_.pop_front();
    }
    slot_freed_.notify_one();
  }

  void FinishTurn(bool go_on) {
    {
      const std::lock_guard lock(mutex_);
      if (TurnOutcome* outcome = in_order_.front().outcome) *outcome = {true, go_on};
      in_order_.pop_front();
    }
    turn_done_.notify_all();
  }

  // The first slot of `queue` once there is one, or nullptr when the pipeline stops.
  Slot* Await(std::condition_variable& signal, std::deque<Slot*>& queue) {
    std::unique_lock lock(mutex_);
    signal.wait(lock, [&] { return stop_ || !queue.empty(); });
    if (stop_) return nullptr;
    Slot* slot = queue.front();
    queue.pop_front();
    return slot;
  }

  void RunReader(const std::function<void(Reader&)>& read) {
    std::exception_ptr failure;
    try {
      read(*this);
    } catch (...) {
      failure = std::current_exception();
    }
    {
      const std::lock_guard lock(mutex_);
      if (failure) in_order_.push_back({nullptr, {}, nullptr, failure});
      read_all_ = true;
    }
    block_ready_.notify_one();
  }

  bool StartThread(std::function<void()> work) {
    std::unique_ptr<SmallThread> thread = SmallThread::Start(std::move(work));
    if (!thread) return false;
    threads_.push_back(std::move(thread));
    return true;
  }

  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    slot_freed_.notify_all();
    block_read_.notify_all();
    turn_done_.notify_all();
    threads_.clear();
  }

  void Prepare() {
    while (Slot* slot = Await(block_read_, to_prepare_)) {
      slot->block.Prepare(ledger_, slot->settings, ListedToPrepare());
      bool first_in_order = false;
      {
        const std::lock_guard lock(mutex_);
        slot->prepared = true;
        first_in_order = in_order_.front().slot == slot;
      }
      // Only the first block in order is waited for.
      if (first_in_order) block_ready_.notify_one();
    }
  }

  const ledger::Ledger& ledger_;
  const bool hp_van_;
  const LogReadTuning tuning_;
  TextBuffers buffers_;
  // Mode 2: what the calling thread learns of the list, for the preparers of the blocks after.
  ListedIds listed_;
  std::atomic<bool> listed_trusted_ = true;
  std::optional<std::uint64_t> seen_changes_;  // the list's changes after the last take
  std::vector<std::unique_ptr<Slot>> slots_;
  bool in_turn_ = false;  // no workers: blocks are parsed as they come
  std::mutex mutex_;
  std::condition_variable slot_freed_;   // the reader waits for a slot
  std::condition_variable block_read_;   // the preparers wait for a block
  std::condition_variable block_ready_;  // the calling thread waits for the next in order
  std::condition_variable turn_done_;    // the reader waits for a turn it handed over
  std::deque<Slot*> free_;
  std::deque<Slot*> to_prepare_;
  std::deque<Item> in_order_;
  bool read_all_ = false;
  bool stop_ = false;
  std::vector<std::unique_ptr<SmallThread>> threads_;
};

// Everything on the calling thread, block after block.
LogReadStatus ReadInTurn(CaptureContext& ctx, const ReadSettings& settings, BlockFiller& filler,
                         const std::function<void(std::uint64_t)>& taken) {
  LogBlock block;
  while (true) {
    const BlockFiller::Result result = filler.Fill(block);
    if (result == BlockFiller::Result::Failed) return LogReadStatus::ReadError;
    block.ParseInTurn(ctx, settings.mode);
    block.storage.reset();
    taken(block.end_position);
    ctx.ui.PumpEvents();
    if (block.last) return LogReadStatus::Done;
  }
}

}  // namespace

int DefaultLogReadWorkers() {
  const int processors = platform::UsableProcessors();
  return std::clamp(processors - 1, 0, kMaxLogReadWorkers);
}

LogReadStatus ReadLogLines(CaptureContext& ctx, ParseMode mode, ByteSource& file,
                           TextDecoder& decoder, const std::function<void(std::uint64_t)>& taken,
                           const LogReadTuning& tuning) {
  const ReadSettings settings{mode, ctx.options.HpVan == 1};
  // A file of one block has nothing to prepare beside it.
  const bool one_block = file.size() > 0 && file.size() <= tuning.block_bytes;
  if (!one_block) {
    LogReadStatus status = LogReadStatus::Done;
    const bool shared = SharedLogRead::Run(ctx, tuning, [&](SharedLogRead::Reader& reader) {
      status = reader.Read(mode, file, decoder, {},
                           [&taken](std::uint64_t position, std::uint64_t) { taken(position); });
    });
    if (shared) return status;
  }
  TextBuffers buffers;
  BlockFiller filler(file, decoder, tuning, buffers);
  return ReadInTurn(ctx, settings, filler, taken);
}

bool SharedLogRead::Run(CaptureContext& ctx, const LogReadTuning& tuning,
                        const std::function<void(Reader&)>& read) {
  Pipeline pipeline(ctx.ledger, ctx.options.HpVan == 1, tuning);
  if (!pipeline.Start(read)) return false;
  pipeline.TakeAll(ctx);
  return true;
}

}  // namespace vorn::capture
