// Reading a capture file without any window: the file command of the main window and the
// command-line program share it. The questions and messages around it belong to the caller.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "capture/byte_source.h"
#include "capture/capture_context.h"
#include "capture/log_read.h"
#include "text/cp932.h"

namespace vorn::capture {

// The mode a path suggests by its last four characters, ASCII case ignored: ".lst" the ID
// PICK list (18), ".dat" a data file (28), anything else a log read with merging (2).
int CaptureModeForPath(const std::filesystem::path& path);

// True when `path` is the open data file (compared without regard to case, and as the same
// file on disk).
bool IsOpenDataFile(const ledger::Ledger& ledger, const std::filesystem::path& path);

// The refusal to read the open data file (UTF-8); `path_utf8` as the user named it.
std::string OpenDataFileRefusal(std::string_view path_utf8);
// The stop after an out-of-memory error (UTF-8).
std::string OutOfMemoryNotice();

enum class ReadStatus {
  Done,
  CannotOpen,   // missing, unreadable, a folder: nothing was changed
  ReadError,    // failed part-way: what was listed stays
  OutOfMemory,  // stopped part-way: what was listed stays, pending texts cleared
};

struct ReadResult {
  ReadStatus status = ReadStatus::Done;
  std::string error_text;  // the system's text of the error (UTF-8)
  int error_number = 0;    // its errno
};

// Percent read, 0 to 100, reported whenever it grows.
using ReadProgress = std::function<void(int percent)>;

// Clears the capture list and PickMemos, then parses every line of a text file (modes 2, 3,
// 18) or every whole 74-byte record of a data file (mode 28) in `mode`. A text file is read in
// `encoding` (Auto: as TextDecoder settles it), UTF-8 converted to cp932. CallMode is 0
// afterwards.
ReadResult ReadCaptureFileContents(CaptureContext& ctx, const std::filesystem::path& path,
                                   int mode, const ReadProgress& progress = {},
                                   text::InputEncoding encoding = text::InputEncoding::Auto);

// The same over bytes from any source that opened: a member of an archive, a stream. With
// `keep_list` (one list for a run of several inputs) the list and PickMemos are not cleared.
ReadResult ReadCaptureContents(CaptureContext& ctx, ByteSource& source, int mode,
                               const ReadProgress& progress = {},
                               text::InputEncoding encoding = text::InputEncoding::Auto,
                               bool keep_list = false, const LogReadTuning& tuning = {});

class ProgressMeter;

// What ReadCaptureContents does around the blocks of a log (modes 2 and 3, the list kept), for
// a log whose blocks a read shared by the inputs of a run hands the calling thread
// (SharedLogRead): made when its turn comes, told of each block taken, ended with what the
// read gave.
class SharedLogContents {
 public:
  SharedLogContents(CaptureContext& ctx, ParseMode mode, std::uint64_t size, ReadProgress progress);
  ~SharedLogContents();
  SharedLogContents(const SharedLogContents&) = delete;
  SharedLogContents& operator=(const SharedLogContents&) = delete;
  void Taken(std::uint64_t position);
  ReadResult End(LogReadStatus status, const std::string& error_text, int error_number);

 private:
  CaptureState& state_;
  ReadProgress progress_;
  std::unique_ptr<ProgressMeter> meter_;
};

// The state after an out-of-memory error part-way (pending texts cleared, CallMode 0), and the
// result that says so.
ReadResult StopForOutOfMemory(CaptureState& st);

// Delivers the lines of a file one by one as the terminal link does (online, mode 4), the
// file as one connection: each line read in `encoding`, or in Auto as the lines settle it.
ReadResult FeedFileAsTerminalLines(CaptureContext& ctx, const std::filesystem::path& path,
                                   text::InputEncoding encoding = text::InputEncoding::Auto);
ReadResult FeedSourceAsTerminalLines(CaptureContext& ctx, ByteSource& source,
                                     text::InputEncoding encoding);

}  // namespace vorn::capture
