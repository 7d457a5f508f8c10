#include "capture/capture_file.h"

#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "capture/capture_parser.h"
#include "capture/capture_rules.h"
#include "capture/input_file.h"
#include "capture/line_splitter.h"
#include "capture/text_decoder.h"
#include "ledger/id_record.h"
#include "text/byte_text.h"
#include "text/cp932.h"

namespace vorn::capture {
namespace {

// Large enough that reading costs few calls, small enough to stay in the cache.
constexpr size_t kTextBlock = size_t{256} << 10;
constexpr size_t kRecordsPerBlock = 16384;

std::string AsciiLower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

class ProgressMeter {
 public:
  ProgressMeter(const ReadProgress& report, std::uint64_t total) : report_(report), total_(total) {
    Show(0);
  }
  void Advance(std::uint64_t done) {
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
  int percent_ = -1;
};

bool IsLogReadMode(int mode) { return mode == call_mode::kFileMerge || mode == call_mode::kFileAll; }

// Parses the lines of a block in order while the index slots of the IDs a few lines further
// on are already being fetched: the capture list's and the ledger's indexes are larger than
// the cache, and a look-up that had to wait for memory was a quarter of a merge read. The
// rules' candidates of each line are worked out once, by the look-ahead.
void ParseBlockLines(CaptureContext& ctx, std::span<const std::string_view> lines,
                     std::vector<std::uint64_t>& candidates) {
  constexpr size_t kAhead = 8;
  const ShapeFilter& filter = LogRuleFilter();
  candidates.resize(lines.size());
  const auto fetch = [&](size_t i) {
    candidates[i] = filter.Candidates(lines[i]);
    if (candidates[i] == 0) return;
    const NamedRule* rule = FirstFittingRule(lines[i], candidates[i]);
    if (rule == nullptr) return;
    for (const int from : rule->id_columns) {
      if (from == 0) continue;
      const std::string_view id = text::Trim(text::Columns(lines[i], from, from + 7));
      ctx.capture_list.PrefetchId(id);
      ctx.ledger.PrefetchId(id);
    }
  };
  for (size_t i = 0; i < lines.size() && i < kAhead; ++i) fetch(i);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i + kAhead < lines.size()) fetch(i + kAhead);
    ParseCaptureLine(ctx, lines[i], candidates[i]);
  }
}

ReadStatus ReadTextLines(CaptureContext& ctx, InputFile& file, ProgressMeter& meter,
                         text::InputEncoding encoding) {
  std::vector<char> buffer(kTextBlock);
  TextDecoder decoder(encoding);
  LineSplitter splitter;
  auto parse = [&ctx](std::string_view line) { ParseCaptureLine(ctx, line); };
  const bool look_ahead = IsLogReadMode(ctx.state.CallMode);
  // The lines of one block, gathered before they are parsed. A line inside the block is a
  // view of it; only the block's first line can be joined from the end of the one before,
  // in the splitter's own buffer, and it is copied so that it outlives the next line.
  std::vector<std::string_view> lines;
  std::vector<std::uint64_t> candidates;
  std::string joined;
  bool first = true;
  while (true) {
    // A block takes a few milliseconds: the window hears often enough between blocks.
    ctx.ui.PumpEvents();
    const long long n = file.ReadBlock(buffer.data(), buffer.size());
    if (n < 0) return ReadStatus::ReadError;
    const bool last = static_cast<size_t>(n) < buffer.size();
    const std::string_view text =
        decoder.Decode(std::string_view(buffer.data(), static_cast<size_t>(n)), first, last);
    if (look_ahead) {
      lines.clear();
      const auto begin = reinterpret_cast<std::uintptr_t>(text.data());
      splitter.Feed(text, [&](std::string_view line) {
        if (reinterpret_cast<std::uintptr_t>(line.data()) - begin >= text.size()) {
          joined.assign(line);
          line = joined;
        }
        lines.push_back(line);
      });
      ParseBlockLines(ctx, lines, candidates);
    } else {
      splitter.Feed(text, parse);
    }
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

ReadStatus ReadRecords(CaptureContext& ctx, InputFile& file, ProgressMeter& meter) {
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
      ParseCaptureLine(ctx, line);
      meter.Advance(++done * kRecord);
    }
    if (static_cast<size_t>(n) < buffer.size()) break;
  }
  return ReadStatus::Done;
}

void ClearAfterOutOfMemory(CaptureState& st) {
  st.CurrentLine.clear();
  st.CurrentLine.shrink_to_fit();
  st.PendingText.clear();
  st.PendingHeader.clear();
}

}  // namespace

int CaptureModeForPath(const std::filesystem::path& path) {
  const std::string s = path.string();
  const std::string ext = AsciiLower(s.size() >= 4 ? s.substr(s.size() - 4) : s);
  if (ext == ".lst") return call_mode::kIdPick;
  if (ext == ".dat") return call_mode::kDataFile;
  return call_mode::kFileMerge;
}

bool IsOpenDataFile(const ledger::Ledger& ledger, const std::filesystem::path& path) {
  const std::filesystem::path data = ledger.DataFilePath();
  std::error_code ec;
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
  if (!file.ok()) return {ReadStatus::CannotOpen, file.error()};
  CaptureState& st = ctx.state;
  ctx.capture_list.Clear();
  st.PickMemos.clear();
  st.PickCount = 0;
  st.CallMode = static_cast<std::int16_t>(mode);

  ReadResult result;
  try {
    ProgressMeter meter(progress, file.size());
    result.status = mode == call_mode::kDataFile ? ReadRecords(ctx, file, meter)
                                                 : ReadTextLines(ctx, file, meter, encoding);
    if (result.status == ReadStatus::Done) {
      st.CurrentLine.clear();
      meter.Finish();
    } else {
      result.error_text = file.error();
    }
  } catch (const std::bad_alloc&) {
    ClearAfterOutOfMemory(st);
    result.status = ReadStatus::OutOfMemory;
  }
  st.CallMode = call_mode::kPasteId;
  return result;
}

ReadResult FeedFileAsTerminalLines(CaptureContext& ctx, const std::filesystem::path& path,
                                   text::InputEncoding encoding) {
  InputFile file(path);
  if (!file.ok()) return {ReadStatus::CannotOpen, file.error()};
  std::vector<char> buffer(kTextBlock);
  LineSplitter splitter;
  text::IncomingEncoding connection(encoding);
  auto deliver = [&](std::string_view line) { OnTerminalLine(ctx, line, connection); };
  try {
    while (true) {
      const long long n = file.ReadBlock(buffer.data(), buffer.size());
      if (n < 0) return {ReadStatus::ReadError, file.error()};
      splitter.Feed(std::string_view(buffer.data(), static_cast<size_t>(n)), deliver);
      if (static_cast<size_t>(n) < buffer.size()) break;
    }
    splitter.Finish(deliver);
  } catch (const std::bad_alloc&) {
    ClearAfterOutOfMemory(ctx.state);
    return {ReadStatus::OutOfMemory, {}};
  }
  return {};
}

}  // namespace vorn::capture
