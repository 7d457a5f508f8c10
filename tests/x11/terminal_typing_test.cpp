// Typing into a real terminal window on an X display (run under Xvfb, without a window
// manager): an xterm titled with the terminal's word runs `cat` into a file, and what the
// program types arrives there as typed.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "app/qt_application.h"
#include "mainwin/terminal_link.h"
#include "platform/help.h"
#include "platform/scripted_prompter.h"
#include "platform/x11/xdo_desktop_windows.h"
#include "support/test_support.h"

extern char** environ;

namespace vorn::mainwin {
namespace {

using app::Application;
using testing::ReadBytes;

bool ServeUntil(const std::function<bool()>& done, int ms = 10000) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// An xterm in UTF-8 mode whose shell copies the typed lines into `out`.
class Terminal {
 public:
  Terminal(const std::string& title, const std::filesystem::path& out) {
    const std::string command = "exec cat > '" + out.string() + "'";
    std::vector<std::string> args = {"xterm", "-u8", "-T", title, "-e", "sh", "-c", command};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("LC_ALL", "C.UTF-8", 1);
    if (posix_spawnp(&pid_, "xterm", nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
  }
  ~Terminal() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

TEST(TerminalTyping, SendIdAndAHandleArriveInTheTerminalAsTyped) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  testing::TempDir dir;
  const std::filesystem::path out = dir / "typed.txt";
  const std::string title = "typed.txt - Quolan";
  Terminal terminal(title, out);
  ASSERT_TRUE(terminal.started());

  platform::XdoDesktopWindows desktop;
  ASSERT_TRUE(ServeUntil([&] {
    const auto captions = desktop.TopLevelCaptions();
    return std::find(captions.begin(), captions.end(), title) != captions.end();
  }));
  // The terminal's shell is ready once the output file exists.
  ASSERT_TRUE(ServeUntil([&] { return std::filesystem::exists(out); }));

  platform::ScriptedPrompter prompter;
  platform::RecordingHelp help;
  platform::MemoryClipboard clipboard;
  text::FixedClock clock{{2026, 12, 20, 10, 0, 0}};
  MainWindowSetup setup;
  setup.font_class = 24;
  setup.dpi = 96;
  Application app(dir.path(), {prompter, platform::NoUiHooks(), help, clipboard, clock, desktop},
                  setup);
  ASSERT_TRUE(app.Start());
  app.main_window().SetIdText("A+B%1");
  app.main_window().RunCommand(Command::SendId);
  EXPECT_TRUE(ServeUntil([&] { return ReadBytes(out) == "A+B%1\n"; })) << ReadBytes(out);

  // A handle from the list window: characters outside ASCII, without Enter, then Enter.
  SendTextToTerminal(desktop, prompter, platform::NoUiHooks(), kDefaultTerminalWord, "はん{ど}る",
                     false);
  SendTextToTerminal(desktop, prompter, platform::NoUiHooks(), kDefaultTerminalWord, "", true);
  SendTextToTerminal(desktop, prompter, platform::NoUiHooks(), kDefaultTerminalWord, "~", true);
  EXPECT_TRUE(ServeUntil([&] { return ReadBytes(out) == "A+B%1\nはん{ど}る~\n"; })) << ReadBytes(out);
  EXPECT_TRUE(prompter.boxes().empty());
}

}  // namespace
}  // namespace vorn::mainwin
