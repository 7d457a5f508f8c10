// The capture-file reader with its encoding detection: any bytes as a log, an ID PICK list
// or a data file, read in the mode the first byte picks, or delivered line by line as the
// terminal link delivers them.
#include <cstdint>

#include "capture/capture_file.h"
#include "capture/capture_state.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorn;
  if (size == 0) return 0;
  static constexpr int kModes[] = {capture::call_mode::kFileMerge, capture::call_mode::kFileAll,
                                   capture::call_mode::kIdPick, capture::call_mode::kDataFile, -1};
  const int mode = kModes[data[0] % std::size(kModes)];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto& dir = fuzz::ScratchFolder().Fresh();
  fuzz::Program program(dir);
  const auto source = dir / "source.txt";
  fuzz::WriteFile(source, bytes);
  auto ctx = program.Context();
  if (mode < 0) {
    capture::FeedFileAsTerminalLines(ctx, source);
  } else {
    capture::ReadCaptureFileContents(ctx, source, mode);
  }
  return 0;
}
