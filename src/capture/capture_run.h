// One capture run over several inputs (files, folders, archives and their members) into one
// capture list, each read in the mode its own name gives. A problem with one input skips it
// and the run goes on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/archive_input.h"
#include "capture/capture_context.h"
#include "capture/capture_state.h"
#include "capture/log_read.h"
#include "text/cp932.h"

namespace vorn::capture {

struct RunOptions {
  // The mode of every log, and of every input whose name gives no other: ".lst" ID PICK, ".dat"
  // a data file.
  int log_mode = call_mode::kFileMerge;
  // The mode the user chose for the files named (the CLI's --mode, the window's questions):
  // a log mode there; ID PICK, data file and online apply to every input alike.
  std::optional<int> named_mode = std::nullopt;
  text::InputEncoding encoding = text::InputEncoding::Auto;
  std::uint64_t member_bound = kMemberSizeBound;
  // The threads and sizes of the read the logs of the run share.
  LogReadTuning tuning = {};

  // The options of a mode chosen for the files named, if any.
  static RunOptions Chosen(std::optional<int> mode, text::InputEncoding encoding = text::InputEncoding::Auto);
};

class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // The input being read, its percent and the whole run's (by the bytes of all inputs).
  virtual void Progress(std::string_view input, int input_percent, int run_percent) = 0;
  // Asked between inputs: false stops the run there.
  virtual bool GoOn() { return true; }
  // Told of every input skipped, as it is skipped.
  virtual void Skipped(const InputSkip&) {}
};

struct RunResult {
  int read = 0;
  std::vector<InputSkip> skipped;
  bool cancelled = false;
  bool out_of_memory = false;  // the run stopped there; what was listed stays
};

// The mode of one input by its shown name.
int InputMode(const RunOptions& options, std::string_view name, bool named);

// Reads every input into ctx.capture_list, which is cleared first, with PickMemos.
RunResult ReadInputs(CaptureContext& ctx, const std::vector<std::filesystem::path>& operands,
                     const RunOptions& options, RunObserver& observer);

}  // namespace vorn::capture
