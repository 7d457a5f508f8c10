// A session's link to the running program: attached as its terminal, it delivers each line
// the session shows and receives the text the program types. Served without blocking, beside
// the pseudo-terminal; when no program runs, it tries again now and then, so a program that
// starts later is linked up.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/link_protocol.h"

namespace vorn::cli {

class SessionLink {
 public:
  explicit SessionLink(std::filesystem::path program_dir);
  ~SessionLink();
  SessionLink(const SessionLink&) = delete;
  SessionLink& operator=(const SessionLink&) = delete;

  // Connects and attaches when not linked and the last try is a while ago. Returns a notice
  // for the user when the state changed ("" otherwise).
  std::string TryLink(std::chrono::steady_clock::time_point now);
  bool Linked() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  bool WantsWrite() const { return sent_ < unsent_.size(); }

  // One line for frmMAIN!txtDDE; dropped while not linked.
  void Deliver(std::string_view line);

  struct Incoming {
    std::string typed;   // UTF-8 text the program types into the session
    std::string notice;  // for the user: a refusal, another session attached, the link ended
  };
  // What the program sent; the link ends when the program has gone.
  Incoming Read();
  // Sends what waits; the link ends when that fails.
  std::string Write();

 private:
  void Queue(const platform::link::Request& request);
  std::string Drop(std::string notice);

  std::filesystem::path program_dir_;
  int fd_ = -1;
  platform::link::FrameReader reader_;
  std::string unsent_;
  size_t sent_ = 0;
  bool attach_answered_ = false;  // the first reply answers the attach
  bool told_unlinked_ = false;
  std::chrono::steady_clock::time_point last_try_{};
};

}  // namespace vorn::cli
