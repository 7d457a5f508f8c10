/*
 * Turns an input into captured entries by one of three routes: a log goes to ReadLogLines, other
 * text is decoded and split into lines here, and a data file's records are rebuilt as entry lines.
 * ReadCaptureContents picks the route from the mode, which it puts in CallMode for the read; Ended
 * or StopForOutOfMemory sets that back to kPasteId. SharedLogContents offers the same start,
 * progress and end to a caller that reads the log itself. The terminal feed stands apart and hands
 * undecoded lines to OnTerminalLine, with no mode or progress.
 */
#include "capture/capture_file.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "capture/capture_parser.h"
#include "capture/input_file.h"
#include "capture/line_splitter.h"
#include "capture/log_read.h"
#include "capture/text_decoder.h"
#include "ledger/id_record.h"
#include "text/byte_text.h"
#include "text/cp932.h"

namespace vorn::capture {
namespace {

// The buffer is a whole number of records and ReadBlock fills it except at the end, so no record
// straddles two blocks.
constexpr size_t kRecordsPerBlock = 16384;

std::string AsciiLower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

}  // namespace

// Reports a percentage only when it rises, so a call for every record seldom reaches the callback.
// The callback is held by reference and must outlive the meter.
class ProgressMeter {
 public:
  ProgressMeter(const ReadProgress& report, std::uint64_t total) : report_(report), total_(total) {
    Show(0);
  }
  void Advance(std::uint64_t done) {
    // 100 is left to Finish: of 300 bytes, 299 give 99 and the 300th shows nothing. An unknown
    // total of 0 is never divided by and stays at 0.
    if (total_ > 0 && done < total_) Show(static_cast<int>(done * 100 / total_));
  }
  void Finish() { Show(100); }

 private:
  void Show(int percent) {
    if (percent <= percent_) return;
    percent_ = percent;
    if (report_) report_(percent);
  }

  const ReadProgress& report_;
  std::uint64_t total_;
  // Below 0, so that the constructor's Show(0) is reported.
  int percent_ = -1;
};

namespace {

bool IsLogReadMode(ParseMode mode) { return mode == ParseMode::Merge || mode == ParseMode::All; }

// Room in the list for a log of `size` bytes.
void ReserveForLog(CaptureContext& ctx, std::uint64_t size) {
  // At most an entry for every 32 bytes of a log; the room is only touched as it fills.
  constexpr std::uint64_t kBytesPerEntry = 32;
  // A 1 MiB log reserves 32768 entries; from 128 MiB on the room stays at 4194304.
  constexpr std::uint64_t kMostReserved = std::uint64_t{1} << 22;
  try {
    ctx.capture_list.Reserve(static_cast<size_t>(std::min(size / kBytesPerEntry, kMostReserved)));
  } catch (const std::bad_alloc&) {
    // Only a hint: under a limit on the address space the list grows as it fills instead.
  }
}

ReadStatus ReadTextLines(CaptureContext& ctx, ParseMode mode, ByteSource& file,
                         ProgressMeter& meter, text::InputEncoding encoding,
                         const LogReadTuning& tuning) {
  TextDecoder decoder(encoding);
  if (IsLogReadMode(mode)) {
    ReserveForLog(ctx, file.size());
    const auto status = ReadLogLines(
        ctx, mode, file, decoder, [&meter](std::uint64_t done) { meter.Advance(done); }, tuning);
    return status == LogReadStatus::Done ? ReadStatus::Done : ReadStatus::ReadError;
  }
  std::vector<char> buffer(kReadBlockBytes);
  LineSplitter splitter;
  auto parse = [&ctx, mode](std::string_view line) { ParseCaptureLine(ctx, mode, line); };
  bool first = true;
  while (true) {
    // A block takes a few milliseconds: the window hears often enough between blocks.
    ctx.ui.PumpEvents();
    const long long n = file.ReadBlock(buffer.data(), buffer.size());
    if (n < 0) return ReadStatus::ReadError;
    // ReadBlock gives a short block only at the end. An input that exactly fills its last block
    // takes one more read of 0 bytes, and that empty block still tells the decoder of the end.
    const bool last = static_cast<size_t>(n) < buffer.size();
    splitter.Feed(decoder.Decode(std::string_view(buffer.data(), static_cast<size_t>(n)), first, last),
                  parse);
    first = false;
    meter.Advance(file.position());
    if (last) break;
  }
  splitter.Finish(parse);
  return ReadStatus::Done;
}

// A record as a captured-entry line: five blanks, Group, Id, Handle, Date, Memo.
void DataFileRecordLine(std::string_view record, std::string& line) {
  const auto field = [record](size_t offset, int width) {
    return record.substr(offset, static_cast<size_t>(width));
  };
  // A record holds Id, Handle, Memo, Group and Date back to back, so each offset is the one before
  // plus that field's width. Changing a width or the order here shifts every field after it.
  constexpr size_t kHandleAt = ledger::kIdWidth;
  constexpr size_t kMemoAt = kHandleAt + ledger::kHandleWidth;
  constexpr size_t kGroupAt = kMemoAt + ledger::kMemoWidth;
  constexpr size_t kDateAt = kGroupAt + ledger::kGroupWidth;
  line.assign("     ");
  line.append(field(kGroupAt, ledger::kGroupWidth)).push_back(' ');
  line.append(field(0, ledger::kIdWidth)).push_back(' ');
  line.append(field(kHandleAt, ledger::kHandleWidth)).push_back(' ');
  line.append(field(kDateAt, ledger::kDateWidth)).push_back(' ');
  line.append(field(kMemoAt, ledger::kMemoWidth));
}

ReadStatus ReadRecords(CaptureContext& ctx, ByteSource& file, ProgressMeter& meter) {
  constexpr size_t kRecord = ledger::kRecordSize;
  std::vector<char> buffer(kRecord * kRecordsPerBlock);
  std::string line;
  std::uint64_t done = 0;
  while (true) {
    const long long n = file.ReadBlock(buffer.data(), buffer.size());
    if (n < 0) return ReadStatus::ReadError;
    // A trailing partial record is not read.
    const size_t records = static_cast<size_t>(n) / kRecord;
    ctx.ui.PumpEvents();
    for (size_t r = 0; r < records; ++r) {
      DataFileRecordLine(std::string_view(buffer.data() + r * kRecord, kRecord), line);
      // The record's bytes go to the parser as stored: no decoder takes part, so the encoding
      // asked for has no effect on a data file.
      ParseCaptureLine(ctx, ParseMode::DataFile, line);
      meter.Advance(++done * kRecord);
    }
    if (static_cast<size_t>(n) < buffer.size()) break;
  }
  return ReadStatus::Done;
}

// Drops the half-built line and what was pending, so that a later read does not continue them.
// Entries already listed stay.
void ClearAfterOutOfMemory(CaptureState& st) {
  st.CurrentLine.clear();
  st.CurrentLine.shrink_to_fit();
  st.PendingText.clear();
  st.PendingHeader.clear();
  st.BoardTitle.reset();
}

// The end of a read: CallMode back to 0, and the error's text if it failed.
ReadResult Ended(CaptureState& st, ProgressMeter& meter, ReadStatus status, const std::string& error_text,
                 int error_number) {
  ReadResult result;
  result.status = status;
  // After a failure CurrentLine keeps its last text and the meter stays where it was, short of
  // 100.
  if (status == ReadStatus::Done) {
    st.CurrentLine.clear();
    meter.Finish();
  } else {
    result.error_number = error_number;
    result.error_text = error_text;
  }
  st.CallMode = call_mode::kPasteId;
  return result;
}

}  // namespace

int CaptureModeForPath(const std::filesystem::path& path) {
  const std::string s = path.string();
  // Compares the last four bytes, not the extension: "A.LST" picks IDs and a file named just
  // ".dat" is a data file, while "log.data" ends in "data" and is merged as a log. A shorter path
  // is compared whole.
  const std::string ext = AsciiLower(s.size() >= 4 ? s.substr(s.size() - 4) : s);
  if (ext == ".lst") return call_mode::kIdPick;
  if (ext == ".dat") return call_mode::kDataFile;
  return call_mode::kFileMerge;
}

bool IsOpenDataFile(const ledger::Ledger& ledger, const std::filesystem::path& path) {
  const std::filesystem::path data = ledger.DataFilePath();
  std::error_code ec;
  // This finds the same file under another name, such as a link, but gives false when a file is
  // missing. The comparison of full paths below then decides, and there names that differ only in
  // ASCII case count as the same.
  if (std::filesystem::equivalent(path, data, ec)) return true;
  const auto full = [](const std::filesystem::path& p) {
    std::error_code e;
    const auto canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(p, e), e);
    return AsciiLower((e ? p : canonical).lexically_normal().string());
  };
  return full(path) == full(data);
}

std::string OpenDataFileRefusal(std::string_view path_utf8) {
  return std::string(path_utf8) + " は現在使用しているデータファイルです。\n"
                                  "このファイルの読み込みは出来ません。";
}

std::string OutOfMemoryNotice() { return "メモリ不足です。\n取得作業はここまでで中断します。"; }

ReadResult ReadCaptureFileContents(CaptureContext& ctx, const std::filesystem::path& path,
                                   int mode, const ReadProgress& progress,
                                   text::InputEncoding encoding) {
  InputFile file(path);
  // Returning here leaves the list and CallMode as they were, since nothing is cleared until the
  // file is open.
  if (!file.ok()) return {ReadStatus::CannotOpen, file.error(), file.error_number()};
  return ReadCaptureContents(ctx, file, mode, progress, encoding);
}

ReadResult ReadCaptureContents(CaptureContext& ctx, ByteSource& source, int mode,
                               const ReadProgress& progress, text::InputEncoding encoding,
                               bool keep_list, const LogReadTuning& tuning) {
  CaptureState& st = ctx.state;
  // The picked memos and their count go with the list they belong to. With keep_list, the entries
  // of several inputs gather in one list.
  if (!keep_list) {
    ctx.capture_list.Clear();
    st.PickMemos.clear();
    st.PickCount = 0;
  }
  st.CallMode = static_cast<std::int16_t>(mode);
  try {
    ProgressMeter meter(progress, source.size());
    const ReadStatus status =
        mode == call_mode::kDataFile
            ? ReadRecords(ctx, source, meter)
            : ReadTextLines(ctx, static_cast<ParseMode>(mode), source, meter, encoding, tuning);
    return Ended(st, meter, status, source.error(), source.error_number());
  } catch (const std::bad_alloc&) {
    return StopForOutOfMemory(st);
  }
}

SharedLogContents::SharedLogContents(CaptureContext& ctx, ParseMode mode, std::uint64_t size,
                                     ReadProgress progress)
    : state_(ctx.state), progress_(std::move(progress)) {
  state_.CallMode = static_cast<std::int16_t>(mode);
  // The meter keeps a reference to the callback, so it is given the member; the parameter was
  // moved from and ends with the constructor.
  meter_ = std::make_unique<ProgressMeter>(progress_, size);
  ReserveForLog(ctx, size);
}

// Defined here because ProgressMeter is a complete type only in this file, and destroying meter_
// needs that.
SharedLogContents::~SharedLogContents() = default;

// The position counts from the start of the log; it is not the size of the last step.
void SharedLogContents::Taken(std::uint64_t position) { meter_->Advance(position); }

ReadResult SharedLogContents::End(LogReadStatus status, const std::string& error_text, int error_number) {
  return Ended(state_, *meter_, status == LogReadStatus::Done ? ReadStatus::Done : ReadStatus::ReadError,
               error_text, error_number);
}

// Used by the reads and the terminal feed alike. The error text stays empty, and the status alone
// tells the caller what happened.
ReadResult StopForOutOfMemory(CaptureState& st) {
  ClearAfterOutOfMemory(st);
  st.CallMode = call_mode::kPasteId;
  return {ReadStatus::OutOfMemory, {}};
}

ReadResult FeedFileAsTerminalLines(CaptureContext& ctx, const std::filesystem::path& path,
                                   text::InputEncoding encoding) {
  InputFile file(path);
  if (!file.ok()) return {ReadStatus::CannotOpen, file.error(), file.error_number()};
  return FeedSourceAsTerminalLines(ctx, file, encoding);
}

ReadResult FeedSourceAsTerminalLines(CaptureContext& ctx, ByteSource& file,
                                     text::InputEncoding encoding) {
  std::vector<char> buffer(kReadBlockBytes);
  LineSplitter splitter;
  // One object goes with all lines of the feed, as for a single connection, so it must not be made
  // anew for each line.
  text::IncomingEncoding connection(encoding);
  auto deliver = [&](std::string_view line) { OnTerminalLine(ctx, line, connection); };
  try {
    while (true) {
      const long long n = file.ReadBlock(buffer.data(), buffer.size());
      if (n < 0) return {ReadStatus::ReadError, file.error(), file.error_number()};
      splitter.Feed(std::string_view(buffer.data(), static_cast<size_t>(n)), deliver);
      if (static_cast<size_t>(n) < buffer.size()) break;
    }
    splitter.Finish(deliver);
  } catch (const std::bad_alloc&) {
    return StopForOutOfMemory(ctx.state);
  }
  return {};
}

}  // namespace vorn::capture
