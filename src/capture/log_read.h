// The read of a log in modes 2 and 3: blocks read and decoded in order on a thread of their
// own, cut into pieces prepared side by side on worker threads (LogBlock::Prepare) and taken
// in order on the calling thread (LogBlock::Take), which also hears the window between them.
// The outcome is that of parsing the lines one by one. A run of many logs shares one such read
// (SharedLogRead), so that a small log costs no start and end of the threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "capture/capture_context.h"
#include "capture/byte_source.h"
#include "capture/rule_io.h"
#include "capture/text_decoder.h"

namespace vorn::capture {

enum class LogReadStatus {
  Done,
  ReadError,
  Stopped,  // a shared read whose calling thread stopped the run
};

// Threads that prepare blocks, besides the one that reads them and the calling one which takes
// them (and prepares one itself rather than wait for the next): one fewer than the processors
// the process may run on (sched_getaffinity), at most kMaxLogReadWorkers (more only wait for
// the calling thread, and each holds blocks in memory). On one processor there are none: the
// calling thread parses the lines in turn.
inline constexpr int kMaxLogReadWorkers = 8;
int DefaultLogReadWorkers();

// Large enough that reading costs few calls, small enough to stay in the cache. The decoder
// settles an undecided encoding block by block, so the size is part of what a read gives.
inline constexpr size_t kReadBlockBytes = size_t{256} << 10;

struct LogReadTuning {
  size_t block_bytes = kReadBlockBytes;
  // The lines of a block are prepared in pieces of about this size: small pieces keep the
  // memory on its way small and spread the work evenly between the threads.
  size_t piece_bytes = size_t{128} << 10;
  // 0 parses each block in turn on the calling thread, as does a read whose threads cannot
  // start.
  int workers = DefaultLogReadWorkers();
  // Without workers, whether a thread of its own reads and decodes the blocks ahead while the
  // calling thread parses them. That pays only where reading is work of its own (unpacking):
  // a plain file's text, read on one processor and split on another, costs more than its read.
  // Unset: not for one log; a run decides by its inputs.
  std::optional<bool> read_ahead = std::nullopt;
};

// `taken(position)` after each block has been taken, with the file position after it.
LogReadStatus ReadLogLines(CaptureContext& ctx, ParseMode mode, ByteSource& file,
                           TextDecoder& decoder, const std::function<void(std::uint64_t)>& taken,
                           const LogReadTuning& tuning = {});

// The reads of a run of logs, one after another, through one set of threads: the reader goes on
// to the next log (opening files and archives as it goes) while the blocks of those before it
// are prepared, and the calling thread takes them in order. Whatever else the reader has to say
// it queues as a turn, run on the calling thread in its place among the blocks.
class SharedLogRead {
 public:
  // Run on the calling thread; false stops the run there.
  using Turn = std::function<bool()>;
  // After each block of a log has been taken: its file position, and the stamp the reader gave
  // it when it was read.
  using Taken = std::function<void(std::uint64_t position, std::uint64_t stamp)>;

  // What the reader's function is handed, to be called on the reader's thread.
  class Reader {
   public:
    virtual ~Reader() = default;
    // Queues the blocks of `file`, each with `stamp()` as it is read. Stopped as soon as the
    // calling thread stopped the run.
    virtual LogReadStatus Read(ParseMode mode, ByteSource& file, TextDecoder& decoder,
                               const std::function<std::uint64_t()>& stamp, Taken taken) = 0;
    // Queues `turn`; false once the run has stopped.
    virtual bool Queue(Turn turn) = 0;
    // Queues `turn` and waits until the calling thread has run it (what only that thread may do
    // with what the reader holds): its outcome, false when the run stopped before it.
    virtual bool RunInTurn(Turn turn) = 0;
  };

  // Runs `read` on a thread of its own, and on the calling thread what it queues, until `read`
  // has returned and everything is taken, or a turn stops the run. An exception of `read` is
  // thrown here in its place. False, with nothing run, when the threads cannot start, or
  // `tuning` has no workers and does not read ahead: the caller then reads in turn.
  static bool Run(CaptureContext& ctx, const LogReadTuning& tuning,
                  const std::function<void(Reader&)>& read);
};

}  // namespace vorn::capture
