// A log read with its blocks prepared ahead on threads, against the same lines parsed one by
// one: any bytes, read in merge or all mode, with and without HP/VAN, a board title waiting
// or not, in blocks and pieces of sizes the first bytes pick. Any difference stops the run.
#include <cstdint>
#include <string>
#include <vector>

#include "capture/capture_parser.h"
#include "capture/capture_rules.h"
#include "capture/input_file.h"
#include "capture/line_splitter.h"
#include "capture/log_read.h"
#include "capture/text_decoder.h"
#include "fuzz_support.h"

namespace {

using namespace vorn;

struct Outcome {
  std::vector<std::string> listed;
  capture::Carried carried;
  bool operator==(const Outcome&) const = default;
};

void Start(fuzz::Program& program, bool hp_van, bool title_waiting) {
  program.app.options.HpVan = hp_van ? 1 : 0;
  if (title_waiting) {
    program.app.capture.BoardTitle = "       ABC12345";
  }
}

Outcome Result(const fuzz::Program& program) {
  const capture::CaptureState& st = program.app.capture;
  return {program.list.lines(), st};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const auto mode = (data[0] & 1) ? capture::ParseMode::Merge : capture::ParseMode::All;
  const bool hp_van = (data[0] & 2) != 0;
  const bool title_waiting = (data[0] & 4) != 0;
  const int workers = (data[0] >> 3) % 4;
  const capture::LogReadTuning tuning{.block_bytes = 1 + data[1] % 200u,
                                      .piece_bytes = 1 + data[2] % 100u,
                                      .workers = workers,
                                      .read_ahead = (data[0] & 32) != 0};
  const std::string_view log(reinterpret_cast<const char*>(data) + 3, size - 3);
  const auto& dir = fuzz::ScratchFolder().Fresh();

  fuzz::Program one_by_one(dir);
  Start(one_by_one, hp_van, title_waiting);
  auto ctx = one_by_one.Context();
  capture::LineSplitter splitter;
  const auto parse = [&ctx, mode](std::string_view line) { capture::ParseCaptureLine(ctx, mode, line); };
  splitter.Feed(log, parse);
  splitter.Finish(parse);

  fuzz::Program ahead(dir);
  Start(ahead, hp_van, title_waiting);
  const auto source = dir / "source.log";
  fuzz::WriteFile(source, log);
  capture::InputFile file(source);
  capture::TextDecoder decoder(text::InputEncoding::Cp932);
  auto ahead_ctx = ahead.Context();
  capture::ReadLogLines(ahead_ctx, mode, file, decoder, [](std::uint64_t) {}, tuning);

  if (!(Result(one_by_one) == Result(ahead))) __builtin_trap();
  return 0;
}
