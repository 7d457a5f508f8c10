// vornbook: the desktop program. Its main window is the program: the start-up checks run
// here (one instance per program directory, no other edition beside it), then the main
// window loads and lives until the user closes it.
#include <QApplication>
#include <QIcon>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/qt_application.h"
#include "ledger/file_io.h"
#include "ledger/program_dir.h"
#include "mainwin/main_window.h"
#include "mainwin/other_editions.h"
#include "platform/help_viewer_window.h"
#include "platform/qt_clipboard.h"
#include "platform/qt_fonts.h"
#include "platform/qt_keyboard.h"
#include "platform/qt_prompter.h"
#include "platform/qt_resources.h"
#include "platform/qt_single_instance.h"
#include "platform/qt_translations.h"
#include "platform/qt_ui_hooks.h"
#include "platform/x11/xdo_desktop_windows.h"
#include "text/date_text.h"

namespace {

constexpr const char* kUsage =
    "usage: vornbook [--dir DIR]\n"
    "       vornbook --help | --version\n";
// Kept apart from kUsage because a usage error prints only the short text, while --help prints
// both.
constexpr const char* kHelpBody =
    "\n"
    "Starts Vornbook, the ledger of PC-VAN and NIFTY-Serve member IDs.\n"
    "\n"
    "Options:\n"
    "  --dir DIR\n"
    "      Keep the ledger, the detail texts and the settings in DIR instead of the\n"
    "      program folder.\n"
    "  -h, --help\n"
    "      Print this help and exit.\n"
    "  -V, --version\n"
    "      Print the version and exit.\n";

struct CommandLine {
  // Stays empty without --dir, and main passes it on to ProgramDir in that state.
  std::optional<std::filesystem::path> dir;
  std::optional<int> exit_status;  // set when the program ends at once (help, version, error)
};

// Returns the exit status 2, so that the parser can report a problem and store the status in one
// statement.
int UsageError(const std::string& problem) {
  std::fprintf(stderr, "vornbook: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

// The whole command line is read before Qt starts, so that --help, --version and a usage
// error need no display; Qt's own options are not taken (its environment variables are).
CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  // The first argument that sets an exit status ends the loop: "--help --bad" prints the help and
  // gives 0, "--bad --help" gives 2. If the folder is named twice, the last one wins.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::fputs(kHelpBody, stdout);
      line.exit_status = 0;
    } else if (arg == "--version" || arg == "-V") {
      std::puts("vornbook " VORN_VERSION);
      line.exit_status = 0;
    } else if (arg == "--dir") {
      // The next argument is taken as the value whatever it looks like, even with a leading dash,
      // and ++i keeps the loop from reading it again as an option.
      if (i + 1 == argc) line.exit_status = UsageError("option '--dir' needs a value");
      else line.dir = argv[++i];
    } else if (arg.starts_with("--dir=")) {
      // Skips the six characters of "--dir=". With nothing after them, dir is set to an empty
      // path, which is not the same as unset.
      line.dir = std::string(arg.substr(6));
    } else if (arg.starts_with("-")) {
      // Only the name is reported: "--size=3" gives '--size'. Without a "=", find returns npos and
      // the whole argument is kept.
      const std::string name(arg.substr(0, arg.find('=')));
      line.exit_status = UsageError("unknown option '" + name + "'");
    } else {
      line.exit_status = UsageError("extra operand '" + std::string(arg) + "'");
    }
    if (line.exit_status) return line;
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  vorn::ledger::IgnoreFileSizeLimitSignal();
  const CommandLine line = ParseCommandLine(argc, argv);
  if (line.exit_status) {
    // The help or version text may still be in the buffer, so a full disk shows only at this flush
    // and turns the status into 1. After a usage error stdout is empty and the 2 passes through.
    if (std::fflush(stdout) == 0) return *line.exit_status;
    std::fprintf(stderr, "vornbook: write error: %s\n", std::strerror(errno));
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vornbook"));
  vorn::platform::InitResources();
  vorn::platform::InstallJapaneseTranslations();
  vorn::platform::InstallFontSubstitutions();
  vorn::platform::InstallKeyboardRules(app);
  // The ":/" path is read from the Qt resources, so InitResources has to come before it.
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vornbook.svg")));

  // applicationFilePath needs the QApplication object to exist.
  const std::filesystem::path program_dir = vorn::ledger::ProgramDir(
      QCoreApplication::applicationFilePath().toStdString(), line.dir);

  // Made before the instance check, because two of its outcomes are reported through the prompter
  // while there is no main window yet.
  vorn::platform::QtPrompter prompter;
  vorn::platform::SingleInstance instance(program_dir);
  // Only First goes on. Second ends with 0, as a normal outcome; the other two show a message and
  // end with 1.
  switch (instance.Start()) {
    case vorn::platform::SingleInstance::Role::First: break;
    case vorn::platform::SingleInstance::Role::Second: return 0;
    case vorn::platform::SingleInstance::Role::Unanswered:
      prompter.Stop(vorn::platform::kInstanceUnanswered);
      return 1;
    case vorn::platform::SingleInstance::Role::Unavailable:
      prompter.Stop(vorn::platform::InstanceUnavailable(instance.Problem()));
      return 1;
  }
  vorn::platform::XdoDesktopWindows desktop;
  if (vorn::mainwin::OtherEditionRunning(desktop, prompter)) return 0;

  vorn::text::SystemClock clock;
  vorn::platform::QtUiHooks ui;
  vorn::platform::QtHelp help;
  vorn::platform::QtClipboard clipboard;
  // Locals are destroyed in reverse order, so the prompter, clock and other services declared
  // above outlive the application that receives them.
  vorn::app::Application application(program_dir, {prompter, ui, help, clipboard, clock, desktop});
  vorn::mainwin::MainWindow& window = application.main_window();
  prompter.SetParent(&window);
  // The area is passed as a function, so each call gets the strip's position at that moment, not
  // the one at start-up.
  prompter.KeepUncovered(&window, [&window] { return window.EntryStripArea(); });
  // The window is the connection's context object. The instance outlives it, and Qt drops the
  // connection when the window is destroyed, so the lambda cannot run on a dead window.
  QObject::connect(&instance, &vorn::platform::SingleInstance::ActivationRequested, &window,
                   [&window] { window.BringToFront(); });

  // A failed start ends the program before the event loop; otherwise the loop's own result becomes
  // the exit status.
  if (!application.Start()) return 1;
  return QApplication::exec();
}
