// Runs the main window's file command on a log with the real capture list window and meter
// (offscreen), and reports how long it took and the longest time the window's events waited:
// a timer ticks every 5 ms, and the widest gap between two ticks is the longest freeze.
//   qt_capture_window_bench DIR LOG merge|all|idpick   (idpick: LOG is an ID PICK list file)
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "capture/capture_list.h"
#include "platform/qt_ui_hooks.h"
#include "platform/scripted_prompter.h"
#include "platform/ui_hooks.h"
#include "text/date_text.h"
#include "tools/app_state.h"
#include "tools/capture_file_command.h"
#include "tools/capture_list_window.h"
#include "tools/progress_meter_window.h"
#include "tools/qt_companion_windows.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: qt_capture_window_bench DIR LOG merge|all|idpick\n");
    return 2;
  }
  QApplication app(argc, argv);
  using namespace vorn;
  text::SystemClock clock;
  tools::AppState state(argv[1], clock);
  platform::ScriptedPrompter prompter;
  if (state.ledger.Open(prompter, platform::NoUiHooks()) != ledger::LoadResult::Loaded) return 1;
  state.options.TopWindowOn = 0;

  platform::QtUiHooks ui;
  QMainWindow main;
  main.show();
  tools::CaptureListWindow list(state, prompter, ui, tools::CaptureListHost{});
  tools::CompanionWindows windows(main, state.flags);
  windows.Register(tools::Companion::CaptureList, list);
  tools::ProgressMeterWindow meter(state, &main);
  capture::VectorCaptureList online;

  prompter.Queue(std::string(argv[2]));
  if (std::strcmp(argv[3], "idpick") == 0) {
    prompter.QueueAnswers({platform::Answer::Yes, platform::Answer::Ok});  // an ID PICK file; start
  } else {
    prompter.Queue(std::strcmp(argv[3], "all") == 0 ? platform::Answer::No : platform::Answer::Yes);
  }

  QElapsedTimer clock_ms;
  qint64 last_tick = 0;
  qint64 longest_gap = 0;
  qint64 longest_gap_end = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock_ms.elapsed();
    if (now - last_tick > longest_gap) {
      longest_gap = now - last_tick;
      longest_gap_end = now;
    }
    last_tick = now;
  });
  ticker.start(5);

  QTimer::singleShot(0, [&] {
    clock_ms.start();
    tools::FileCommandEnv env{state, prompter, ui, windows, list, meter, online};
    tools::ReadCaptureFile(env);
    const qint64 total = clock_ms.elapsed();
    if (total - last_tick > longest_gap) {
      longest_gap = total - last_tick;
      longest_gap_end = total;
    }
    std::printf("%s: %lld ms, longest wait for events %lld ms (ended at %lld ms), %d lines listed\n",
                argv[3], static_cast<long long>(total), static_cast<long long>(longest_gap),
                static_cast<long long>(longest_gap_end), list.model().Count());
    app.quit();
  });
  return app.exec();
}
