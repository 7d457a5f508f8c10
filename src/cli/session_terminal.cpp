/*
 * Runs a program in a pseudo-terminal and looks after what surrounds it: the user's terminal mode,
 * the signals and the window size. Signals cross from handler to loop through g_signal_pipe, which
 * OnSignal writes and Take drains. The pipe and the saved handlers are shared by the whole file,
 * so only one SessionSignals may exist at a time.
 */
#include "cli/session_terminal.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace vorn::cli {
namespace {

constexpr std::array kSignals = {SIGWINCH, SIGCHLD, SIGTERM, SIGHUP, SIGINT, SIGQUIT};
int g_signal_pipe[2] = {-1, -1};
std::array<struct sigaction, kSignals.size()> g_previous{};
struct sigaction g_previous_pipe {};

// Uses only write, which is async-signal-safe, and keeps errno for the code it interrupts. The
// pipe does not block, so a full one loses the byte rather than hanging the handler.
void OnSignal(int signal) {
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(signal);
  (void)!write(g_signal_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

RawMode::RawMode(int fd) : fd_(fd) {
  termios mode{};
  if (isatty(fd) && tcgetattr(fd, &mode) == 0) saved_ = mode;
}

void RawMode::Enter() {
  if (!saved_ || raw_) return;
  termios raw = *saved_;
  cfmakeraw(&raw);
  // raw_ is set only when the change worked, so Restore does not touch a terminal that was left as
  // it was.
  raw_ = tcsetattr(fd_, TCSAFLUSH, &raw) == 0;
}

void RawMode::Restore() {
  if (!raw_) return;
  tcsetattr(fd_, TCSAFLUSH, &*saved_);
  raw_ = false;
}

SessionSignals::SessionSignals() {
  if (pipe2(g_signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &g_previous[i]);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &g_previous_pipe);
}

SessionSignals::~SessionSignals() {
  // Handlers go back before the pipe closes, or a late signal would write to a closed or reused
  // descriptor.
  for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
  sigaction(SIGPIPE, &g_previous_pipe, nullptr);
  for (int& fd : g_signal_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

int SessionSignals::fd() const { return g_signal_pipe[0]; }

std::vector<int> SessionSignals::Take() {
  std::vector<int> signals;
  unsigned char bytes[64];
  ssize_t n;
  while ((n = read(g_signal_pipe[0], bytes, sizeof(bytes))) > 0) signals.insert(signals.end(), bytes, bytes + n);
  return signals;
}

// `argv` must hold at least the program's name, which the child uses for execvp and for its error
// line.
std::optional<PtyChild> SpawnInPty(const std::vector<std::string>& argv, int user_terminal,
                                   const std::optional<termios>& mode, std::string& error) {
  winsize size{};
  const bool sized = ioctl(user_terminal, TIOCGWINSZ, &size) == 0;
  termios child_mode = mode.value_or(termios{});
  PtyChild child;
  child.pid = forkpty(&child.master, nullptr, mode ? &child_mode : nullptr, sized ? &size : nullptr);
  if (child.pid < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  if (child.pid == 0) {
    // The session's handlers are not the program's.
    for (const int signal : kSignals) std::signal(signal, SIG_DFL);
    // An ignored signal stays ignored across exec, unlike a handled one, so without this the
    // program would start with SIGPIPE ignored.
    std::signal(SIGPIPE, SIG_DFL);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    const std::string line = "vornbook-cli: " + argv[0] + ": " + std::strerror(errno) + "\r\n";
    (void)!write(STDERR_FILENO, line.data(), line.size());
    // _exit leaves alone the stdio buffers copied from the parent, which exit would write a second
    // time.
    _exit(127);
  }
  fcntl(child.master, F_SETFD, FD_CLOEXEC);
  return child;
}

void PassWindowSize(int from, int to) {
  winsize size{};
  if (ioctl(from, TIOCGWINSZ, &size) == 0) ioctl(to, TIOCSWINSZ, &size);
}

int SessionExitStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // SIGTERM is 15, so a program it ended gives 143.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

}  // namespace vorn::cli
