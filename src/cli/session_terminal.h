// The terminal side of a session: the program started in a pseudo-terminal, the user's
// terminal in raw mode while it runs, and the signals the session answers.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <optional>
#include <string>
#include <vector>

namespace vorn::cli {

// The user's terminal mode, taken at construction and given back by Restore and at the end.
class RawMode {
 public:
  explicit RawMode(int fd);
  ~RawMode() { Restore(); }
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

  // The mode as it was; nothing when `fd` is no terminal.
  const std::optional<termios>& saved() const { return saved_; }
  void Enter();
  void Restore();

 private:
  int fd_;
  std::optional<termios> saved_;
  bool raw_ = false;
};

// SIGWINCH, SIGCHLD and the signals that end a session (SIGTERM, SIGHUP, SIGINT, SIGQUIT),
// each written as one byte to a pipe that the session's loop waits on; SIGPIPE is ignored.
// The earlier handlers come back at the end.
class SessionSignals {
 public:
  SessionSignals();
  ~SessionSignals();
  SessionSignals(const SessionSignals&) = delete;
  SessionSignals& operator=(const SessionSignals&) = delete;

  int fd() const;
  // The signals that arrived since the last call.
  std::vector<int> Take();
};

struct PtyChild {
  pid_t pid = -1;
  int master = -1;
};

// Starts `argv` in a new pseudo-terminal with the user's terminal mode and window size
// (when `user_terminal` is one); nothing, with the reason, when no pseudo-terminal is had.
// A program that cannot be run ends with 127 after a line on the pseudo-terminal.
std::optional<PtyChild> SpawnInPty(const std::vector<std::string>& argv, int user_terminal,
                                   const std::optional<termios>& mode, std::string& error);

// The window size of `from` given to the pseudo-terminal `to`.
void PassWindowSize(int from, int to);

// The exit status of a session whose program ended with wait status `status`: its exit code,
// or 128 and the signal's number.
int SessionExitStatus(int status);

}  // namespace vorn::cli
