// The latency of the terminal session's link: a session's program prints chat lines, and each
// is timed from its write to its row in the online list of a running program (offscreen).
// Prints min, median and max in milliseconds.
//   qt_session_latency CLI PRINTER_PY [COUNT] [PAUSE_MS]
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

#include "app/qt_application.h"
#include "platform/clipboard.h"
#include "platform/desktop_windows.h"
#include "platform/help.h"
#include "platform/qt_fonts.h"
#include "platform/qt_resources.h"
#include "platform/scripted_prompter.h"
#include "text/date_text.h"

namespace {

long long MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Serves events until `done` holds or `ms` have passed; true when it holds.
template <typename Done>
bool ServeUntil(Done done, int ms) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  return done();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: qt_session_latency CLI PRINTER_PY [COUNT] [PAUSE_MS]\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  using namespace vorn;
  platform::InitResources();
  platform::InstallFontSubstitutions();
  const int count = argc > 3 ? std::atoi(argv[3]) : 200;
  const int pause_ms = argc > 4 ? std::atoi(argv[4]) : 20;
  QTemporaryDir dir;
  const std::filesystem::path program_dir = dir.path().toStdString();
  platform::ScriptedPrompter prompter;
  platform::RecordingHelp help;
  platform::MemoryClipboard clipboard;
  text::SystemClock clock;
  platform::FixedDesktopWindows desktop;
  app::Application app(program_dir, {prompter, platform::NoUiHooks(), help, clipboard, clock, desktop});
  if (!app.Start()) return 1;

  const std::string times = (program_dir / "times.txt").string();
  QProcess session;
  session.start(argv[1], {"--dir", dir.path(), "session", "--", "python3", argv[2], QString::number(count),
                          QString::number(pause_ms), QString::fromStdString(times)});
  if (!ServeUntil([&] { return app.link_endpoint().Attached(); }, 10000)) {
    std::fprintf(stderr, "the session did not attach\n");
    return 1;
  }
  app.main_window().RunCommand(mainwin::Command::TerminalLink);
  app.main_window().SetIdText("go");

  // The list keeps its last 500 lines: rows are timed as they are inserted.
  std::vector<long long> arrived;
  QObject::connect(&app.online_list_window().model(), &QAbstractItemModel::rowsInserted,
                   [&](const QModelIndex&, int first, int last) {
                     const long long now = MonotonicNs();
                     for (int i = first; i <= last; ++i) arrived.push_back(now);
                   });
  app.main_window().RunCommand(mainwin::Command::SendId);
  ServeUntil([&] { return static_cast<int>(arrived.size()) >= count; }, 10000 + count * (pause_ms + 10));
  session.waitForFinished(10000);
  std::ifstream in(times);
  std::vector<double> ms;
  long long written = 0;
  for (size_t i = 0; i < arrived.size() && in >> written; ++i) ms.push_back((arrived[i] - written) / 1e6);
  if (ms.size() != static_cast<size_t>(count)) {
    std::fprintf(stderr, "%zu of %d lines timed; last delivered: %s\n", ms.size(), count,
                 app.link_items().Get(mainwin::kMainTopic, mainwin::kDeliveryItem).value_or("").c_str());
    return 1;
  }
  std::sort(ms.begin(), ms.end());
  std::printf("lines %d, %d ms apart: latency min %.2f ms, median %.2f ms, max %.2f ms\n", count, pause_ms,
              ms.front(), ms[ms.size() / 2], ms.back());
  return 0;
}
