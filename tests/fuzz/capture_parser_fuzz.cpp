// The capture parser in every mode with its state carried from line to line: the input is
// a settings byte, then lines, each starting with a byte that picks the mode of that line.
#include <cstdint>

#include "capture/capture_parser.h"
#include "capture/capture_state.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorn;
  if (size == 0) return 0;
  static constexpr int kModes[] = {
      capture::call_mode::kPasteId,  capture::call_mode::kPasteHandle, capture::call_mode::kFileMerge,
      capture::call_mode::kFileAll,  capture::call_mode::kOnline,      capture::call_mode::kIdPick,
      capture::call_mode::kDataFile, capture::call_mode::kPasteIdOnly};
  // The options that change what the parser does with an entry.
  const std::uint8_t flags = data[0];
  const std::string settings = "[System]\r\nAutoSave=" + std::to_string(flags & 1) +
                               "\r\nAutoSaveData=" + std::to_string((flags >> 1) & 1) +
                               "\r\nHpVan=" + std::to_string((flags >> 2) & 1) +
                               "\r\nReOnly=" + std::to_string((flags >> 3) & 1) +
                               "\r\nDateOverwrite=" + std::to_string((flags >> 4) & 1) + "\r\n";
  fuzz::Program program(fuzz::ScratchFolder().Fresh(), settings);
  auto ctx = program.Context();
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty()) continue;
    program.app.capture.CallMode = static_cast<std::int16_t>(kModes[static_cast<std::uint8_t>(line[0]) % std::size(kModes)]);
    program.app.capture.CurrentLine = std::string(line.substr(1));
    capture::ParseCaptureLine(ctx);
  }
  return 0;
}
