// vornbook: the desktop program. Its main window is the program: the start-up checks run
// here (one instance per program directory, no other edition beside it), then the main
// window loads and lives until the user closes it.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

#include "ledger/file_io.h"
#include "ledger/program_dir.h"
#include "mainwin/main_window.h"
#include "mainwin/qt_application.h"
#include "mainwin/other_editions.h"
#include "platform/help_viewer_window.h"
#include "platform/qt_clipboard.h"
#include "platform/qt_desktop_windows.h"
#include "platform/qt_fonts.h"
#include "platform/qt_prompter.h"
#include "platform/qt_resources.h"
#include "platform/qt_single_instance.h"
#include "platform/qt_ui_hooks.h"
#include "text/date_text.h"

namespace {

struct CommandLine {
  std::optional<std::filesystem::path> dir;
  bool valid = true;
};

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--dir" && i + 1 < argc) {
      line.dir = argv[++i];
    } else if (arg.starts_with("--dir=")) {
      line.dir = std::string(arg.substr(6));
    } else {
      line.valid = false;
    }
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  vorn::ledger::IgnoreFileSizeLimitSignal();
  QApplication app(argc, argv);
  const CommandLine line = ParseCommandLine(argc, argv);
  if (!line.valid) {
    std::fputs("usage: vornbook [--dir DIR]\n", stderr);
    return 2;
  }
  QApplication::setApplicationName(QStringLiteral("Vornbook"));
  vorn::platform::InitResources();
  vorn::platform::InstallFontSubstitutions();
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vornbook.svg")));

  const std::filesystem::path program_dir = vorn::ledger::ProgramDir(
      QCoreApplication::applicationFilePath().toStdString(), line.dir);

  vorn::platform::SingleInstance instance(program_dir);
  if (instance.Start() == vorn::platform::SingleInstance::Role::Second) return 0;

  vorn::platform::QtPrompter prompter;
  vorn::platform::XdoDesktopWindows desktop;
  if (vorn::mainwin::OtherEditionRunning(desktop, prompter)) return 0;

  vorn::text::SystemClock clock;
  vorn::platform::QtUiHooks ui;
  vorn::platform::QtHelp help;
  vorn::platform::QtClipboard clipboard;
  vorn::mainwin::Application application(program_dir, {prompter, ui, help, clipboard, clock, desktop});
  vorn::mainwin::MainWindow& window = application.main_window();
  prompter.SetParent(&window);
  QObject::connect(&instance, &vorn::platform::SingleInstance::ActivationRequested, &window,
                   [&window] { window.BringToFront(); });

  if (!application.Start()) return 1;
  return QApplication::exec();
}
