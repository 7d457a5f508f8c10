// Times the bulk registration alone: reads DIR/vorn.dat and the log into a capture list
// (not timed), registers every line (mode 0), and prints the time of the registration.
// The data file in DIR is rewritten, so run it on a copy.
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "capture/capture_file.h"
#include "capture/capture_state.h"
#include "platform/scripted_prompter.h"
#include "tools/app_state.h"
#include "tools/bulk_registration.h"

int main(int argc, char** argv) {
  using namespace vorn;
  if (argc != 3) {
    std::fprintf(stderr, "usage: register_time DIR LOG\n");
    return 2;
  }
  text::SystemClock clock;
  tools::AppState app(argv[1], clock);
  platform::ScriptedPrompter prompter;
  if (app.ledger.Open(prompter, platform::NoUiHooks()) != ledger::LoadResult::Loaded) return 1;
  capture::VectorCaptureList list;
  capture::VectorCaptureList online;
  const bool online_open = false;
  capture::CaptureContext ctx{app.capture, app.ledger, app.options, app.settings, prompter,
                              platform::NoUiHooks(), clock, list, online, online_open};
  capture::ReadCaptureFileContents(ctx, argv[2], capture::call_mode::kFileAll);

  tools::NoProgressMeter meter;
  tools::NoRunWindows windows;
  prompter.Queue(platform::Answer::Ok);
  tools::RegistrationRun run{app.ledger, list, app.capture.PickMemos, argv[2], app.options.rules,
                             false, prompter, clock, platform::NoUiHooks(), meter, windows, {},
                             [](const std::string&) {}};
  const auto start = std::chrono::steady_clock::now();
  const auto result = tools::register_captured(tools::RegisterMode::All, run);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::printf("lines %d  records %d -> %d  added %d  registration %.1f ms\n", list.Count(),
              app.ledger.RecordCount() - result.added, app.ledger.RecordCount(), result.added,
              took.count());
  return 0;
}
