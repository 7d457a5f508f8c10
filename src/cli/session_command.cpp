// vornbook-cli session: runs a program (telnet, ssh, a shell) in a pseudo-terminal inside the
// user's terminal, converting between the remote's Shift_JIS and the user's UTF-8, and
// delivers each line it shows to the running program of the folder, whose terminal commands
// type into it. What the user types is never written anywhere but to the program.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstring>
#include <iostream>

#include "cli/commands.h"
#include "cli/link_lines.h"
#include "cli/session_encoding.h"
#include "cli/session_lines.h"
#include "cli/session_link.h"
#include "cli/session_terminal.h"

namespace vorn::cli {
namespace {

constexpr size_t kReadChunk = 16384;
// How long the last lines may take to reach the program once the session has ended.
constexpr int kFlushMs = 1000;

struct SessionArgs {
  RemoteEncoding remote = RemoteEncoding::Cp932;
  std::string log;
  std::vector<std::string> program;
};

// False, with errno, when the bytes could not all be written.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, 100);
      continue;
    }
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

class Session {
 public:
  Session(const SessionArgs& args, const std::filesystem::path& program_dir, int log_fd)
      : args_(args), log_fd_(log_fd), raw_(STDIN_FILENO), link_(program_dir),
        converters_(ConvertersFor(args.remote, LocaleCodeset())), lines_(MaxLinkLine()) {}

  int Run() {
    std::string error;
    const std::optional<PtyChild> child = SpawnInPty(args_.program, STDIN_FILENO, raw_.saved(), error);
    if (!child) {
      std::cerr << "vornbook-cli: no pseudo-terminal for the session: " << error << '\n';
      return kExitFailed;
    }
    child_ = *child;
    raw_.Enter();
    Tell(link_.TryLink(std::chrono::steady_clock::now()));
    const int ending_signal = Loop();
    const auto deliver = [this](std::string_view line, size_t dropped) { Deliver(line, dropped); };
    lines_.Finish(deliver);
    FlushLink();
    if (ending_signal != 0) kill(child_.pid, SIGHUP);
    close(child_.master);
    raw_.Restore();
    int status = 0;
    while (waitpid(child_.pid, &status, 0) < 0 && errno == EINTR) {
    }
    return ending_signal != 0 ? 128 + ending_signal : SessionExitStatus(status);
  }

 private:
  // Serves the terminals and the link until the program ends (0) or a signal ends the
  // session (its number).
  int Loop() {
    const auto deliver = [this](std::string_view line, size_t dropped) { Deliver(line, dropped); };
    bool user_input = true;
    char buffer[kReadChunk];
    while (true) {
      pollfd fds[4] = {{signals_.fd(), POLLIN, 0},
                       {child_.master, POLLIN, 0},
                       {user_input ? STDIN_FILENO : -1, POLLIN, 0},
                       {link_.fd(), static_cast<short>(POLLIN | (link_.WantsWrite() ? POLLOUT : 0)), 0}};
      if (poll(fds, 4, link_.Linked() ? -1 : 1000) < 0 && errno != EINTR) return 0;
      for (const int signal : signals_.Take()) {
        if (signal == SIGWINCH) PassWindowSize(STDIN_FILENO, child_.master);
        if (signal != SIGWINCH && signal != SIGCHLD) return signal;
      }
      if (fds[1].revents != 0) {
        const ssize_t n = read(child_.master, buffer, sizeof(buffer));
        if (n <= 0 && errno != EINTR && errno != EAGAIN) return 0;  // the program has ended
        if (n > 0) {
          const std::string_view bytes(buffer, static_cast<size_t>(n));
          WriteAll(STDOUT_FILENO, converters_.to_screen.Convert(bytes));
          lines_.Feed(bytes, deliver);
        }
      }
      if (fds[2].revents != 0) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof(buffer));
        if (n > 0) {
          WriteAll(child_.master, converters_.to_program.Convert(std::string_view(buffer, static_cast<size_t>(n))));
        } else if (errno != EINTR && errno != EAGAIN) {
          user_input = false;
        }
      }
      if (link_.Linked() && (fds[3].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        SessionLink::Incoming in = link_.Read();
        if (!in.typed.empty()) WriteAll(child_.master, TypedForRemote(in.typed, args_.remote));
        Tell(in.notice);
      }
      if (link_.Linked()) Tell(link_.Write());
      Tell(link_.TryLink(std::chrono::steady_clock::now()));
    }
  }

  void Deliver(std::string_view line, size_t dropped) {
    std::string data(line);
    dropped += CutToLinkLine(data, args_.remote == RemoteEncoding::Utf8, dropped > 0);
    if (dropped > 0) Tell("vornbook-cli: a line longer than the link takes was cut; " + std::to_string(dropped) + " bytes dropped");
    link_.Deliver(data);
    if (log_fd_ >= 0 && !WriteAll(log_fd_, data + "\n")) {
      Tell("vornbook-cli: " + args_.log + ": " + std::strerror(errno) + "; the session's log ends here");
      log_fd_ = -1;  // closed by RunSession
    }
  }

  // The last lines on their way before the session ends.
  void FlushLink() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFlushMs);
    while (link_.Linked() && link_.WantsWrite() && std::chrono::steady_clock::now() < until) {
      pollfd p{link_.fd(), POLLOUT, 0};
      poll(&p, 1, 50);
      link_.Write();
    }
  }

  // A line for the user, between the program's output; raw mode needs its CR.
  void Tell(const std::string& notice) {
    if (!notice.empty()) WriteAll(STDERR_FILENO, notice + "\r\n");
  }

  const SessionArgs& args_;
  int log_fd_;  // -1 without a log, or once writing it failed
  SessionSignals signals_;
  RawMode raw_;
  SessionLink link_;
  SessionConverters converters_;
  TerminalLines lines_;
  PtyChild child_;
};

}  // namespace

int RunSession(const Invocation& cmd) {
  SessionArgs args;
  args.remote = static_cast<RemoteEncoding>(
      cmd.ChoiceValue("--remote-encoding", static_cast<int>(RemoteEncoding::Cp932)));
  if (const std::string* log = cmd.Value("--log")) args.log = *log;
  args.program = cmd.operands;
  std::setlocale(LC_CTYPE, "");
  int log_fd = -1;
  if (!args.log.empty()) {
    log_fd = open(args.log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (log_fd < 0) {
      std::cerr << "vornbook-cli: " << args.log << ": " << std::strerror(errno) << '\n';
      return kExitFailed;
    }
  }
  const int status = Session(args, cmd.program_dir, log_fd).Run();
  if (log_fd >= 0) close(log_fd);
  return status;
}

}  // namespace vorn::cli
