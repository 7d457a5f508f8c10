// The read of a log in modes 2 and 3: blocks read and decoded in order on a thread of their
// own, cut into pieces prepared side by side on worker threads (LogBlock::Prepare) and taken
// in order on the calling thread (LogBlock::Take), which also hears the window between them.
// The outcome is that of parsing the lines one by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "capture/capture_context.h"
#include "capture/byte_source.h"
#include "capture/rule_io.h"
#include "capture/text_decoder.h"

namespace vorn::capture {

enum class LogReadStatus { Done, ReadError };

// Threads that prepare blocks, besides the one that reads them and the calling one which takes
// them: one fewer than the processors the process may run on (sched_getaffinity), at most
// kMaxLogReadWorkers (more only wait for the calling thread, and each holds blocks in
// memory). Below kFewestProcessorsForWorkers the calling thread parses the lines in turn: on
// two processors the threads cost half as much work again (preparing ahead, and the text read
// on one thread is split on another), which ties in modes 2 and 3 and loses on plain text.
inline constexpr int kMaxLogReadWorkers = 4;
inline constexpr int kFewestProcessorsForWorkers = 3;
int DefaultLogReadWorkers();

// Large enough that reading costs few calls, small enough to stay in the cache. The decoder
// settles an undecided encoding block by block, so the size is part of what a read gives.
inline constexpr size_t kReadBlockBytes = size_t{256} << 10;

struct LogReadTuning {
  size_t block_bytes = kReadBlockBytes;
  // The lines of a block are prepared in pieces of about this size: small pieces keep the
  // memory on its way small and spread the work evenly between the threads.
  size_t piece_bytes = size_t{128} << 10;
  // 0 reads, prepares and takes each block in turn on the calling thread, as does a read
  // whose threads cannot start.
  int workers = DefaultLogReadWorkers();
};

// `taken(position)` after each block has been taken, with the file position after it.
LogReadStatus ReadLogLines(CaptureContext& ctx, ParseMode mode, ByteSource& file,
                           TextDecoder& decoder, const std::function<void(std::uint64_t)>& taken,
                           const LogReadTuning& tuning = {});

}  // namespace vorn::capture
