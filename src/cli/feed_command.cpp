// vornbook-cli feed: delivers the lines of a file (or standard input) to the running program
// as the terminal delivers received lines, one poke of frmMAIN!txtDDE per line; with
// --follow it keeps reading as the file grows.
#include <chrono>
#include <iostream>
#include <thread>

#include "capture/followed_file.h"
#include "capture/text_decoder.h"
#include "cli/commands.h"
#include "cli/link_connection.h"
#include "cli/link_lines.h"
#include "text/cp932.h"

namespace vorn::cli {
namespace {

namespace link = platform::link;

constexpr size_t kBlock = size_t{64} << 10;
constexpr auto kFollowPause = std::chrono::milliseconds(200);

// Sends each line as one poke; stops at the first failure of the link.
class Feeder {
 public:
  explicit Feeder(link::Client& client) : client_(client) {}

  // `line` is cp932 as the decoder made it, `dropped` bytes of it already cut off; a line of
  // a UTF-8 file goes as UTF-8 again, which the program converts as the file reader would have.
  void Deliver(std::string_view line, size_t dropped, bool utf8) {
    if (failed_) return;
    ++number_;
    std::string data = utf8 ? text::Cp932ToUtf8(line) : std::string(line);
    dropped += CutToLinkLine(data, utf8, dropped > 0);
    if (dropped > 0) {
      std::cerr << "vornbook-cli: line " << number_ << ": longer than the link takes; cut, " << dropped
                << " bytes dropped\n";
    }
    std::string error;
    const auto reply = client_.Send({link::Operation::Poke, "frmMAIN", "txtDDE", std::move(data)}, error);
    if (!reply || !reply->ok) {
      std::cerr << "vornbook-cli: line " << number_ << ": " << (reply ? reply->data : error) << '\n';
      failed_ = true;
    }
  }
  bool failed() const { return failed_; }

 private:
  link::Client& client_;
  long long number_ = 0;
  bool failed_ = false;
};

}  // namespace

int RunFeed(const Invocation& cmd) {
  // Standard input without FILE or with "-".
  const std::string name =
      cmd.operands.empty() || cmd.operands.front() == "-" ? "" : cmd.operands.front();
  const bool follow = cmd.Has("--follow");
  capture::FollowedFile file(name);
  if (!file.Open()) {
    std::cerr << "vornbook-cli: " << name << ": " << file.error() << '\n';
    return kExitFailed;
  }
  std::optional<link::Client> client = ConnectToProgram(cmd.program_dir);
  if (!client) return kExitFailed;

  Feeder feeder(*client);
  capture::TextDecoder decoder;
  CappedLineSplitter splitter;
  const auto deliver = [&](std::string_view line, size_t dropped) {
    feeder.Deliver(line, dropped, decoder.IsUtf8());
  };
  std::string bytes;
  bool first = true;
  while (!feeder.failed()) {
    const capture::FollowedFile::Status status = file.Poll(bytes, kBlock);
    if (status == capture::FollowedFile::Status::Failed) {
      std::cerr << "vornbook-cli: " << name << ": " << file.error() << '\n';
      return kExitFailed;
    }
    if (status == capture::FollowedFile::Status::Restarted) {
      // The old file's last line is as complete as it will get.
      splitter.Feed(decoder.Decode({}, false, true), deliver);
      splitter.Finish(deliver);
      decoder = capture::TextDecoder();
      first = true;
    } else if (status == capture::FollowedFile::Status::Data) {
      splitter.Feed(decoder.Decode(bytes, first, false), deliver);
      first = false;
    } else if (!follow || file.IsStandardInput()) {
      break;
    } else {
      std::this_thread::sleep_for(kFollowPause);
    }
  }
  splitter.Feed(decoder.Decode({}, first, true), deliver);
  splitter.Finish(deliver);
  return feeder.failed() ? kExitFailed : kExitOk;
}

}  // namespace vorn::cli
