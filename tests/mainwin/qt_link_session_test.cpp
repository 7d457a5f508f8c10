// The running program's link as its clients meet it: the limits of the endpoint, long lines
// cut by feed, and (further down) a terminal session attached to the program.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <future>
#include <gtest/gtest.h>

#include "ledger/id_record.h"
#include "app/qt_application.h"
#include "platform/help.h"
#include "platform/link_protocol.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"
#include "text/cp932.h"

namespace vorn::mainwin {
namespace {

using testing::ReadBytes;
using testing::Sjis;
using testing::TempDir;
using testing::WriteBytes;

class LinkSessionTest : public ::testing::Test {
 protected:
  LinkSessionTest() {
    WriteBytes(dir / "VORN_E.INI", "[System]\r\nTopWindow=0\r\n");
    MainWindowSetup setup;
    setup.font_class = 24;
    setup.dpi = 96;
    app = std::make_unique<Application>(
        dir.path(), Platform{prompter, platform::NoUiHooks(), help, clipboard, clock, desktop}, setup);
    EXPECT_TRUE(app->Start());
  }

  // vornbook-cli run while this thread serves the program's events.
  testing::RunResult Cli(const std::vector<std::string>& args) {
    std::vector<std::string> line = {"--dir", dir.path().string()};
    line.insert(line.end(), args.begin(), args.end());
    auto done = std::async(std::launch::async, [&line] { return testing::RunCli(line); });
    while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
      QCoreApplication::processEvents();
    }
    return done.get();
  }

  std::filesystem::path SocketPath() {
    std::string error;
    return platform::link::SocketPath(dir.path(), error).value_or("");
  }

  TempDir dir;
  platform::ScriptedPrompter prompter;
  platform::RecordingHelp help;
  platform::MemoryClipboard clipboard;
  platform::FixedDesktopWindows desktop;
  text::FixedClock clock{{2026, 12, 20, 10, 0, 0}};
  std::unique_ptr<Application> app;
};

TEST_F(LinkSessionTest, BeyondTheConnectionsItTakesFeedIsRefusedAndTheWindowAnswers) {
  std::vector<int> held;
  for (size_t i = 0; i < platform::LinkServer::kMaxConnections + 8; ++i) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", SocketPath().c_str());
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    held.push_back(fd);
  }
  WriteBytes(dir / "session.log", "first\nsecond\n");
  const auto refused = Cli({"feed", (dir / "session.log").string()});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.err, "vornbook-cli: line 1: too many connections\n");
  // The window goes on taking keys.
  QLineEdit* id = app->main_window().findChild<QLineEdit*>("txtID");
  ASSERT_NE(id, nullptr);
  QTest::keyClicks(id, "PCV");
  EXPECT_EQ(id->text(), "PCV");

  for (const int fd : held) close(fd);
  QTest::qWait(50);
  const auto fed = Cli({"feed", (dir / "session.log").string()});
  EXPECT_EQ(fed.exit_code, 0) << fed.err;
  EXPECT_EQ(Cli({"link", "get", "frmMAIN", "txtDDE"}).out, "second\n");
}

TEST_F(LinkSessionTest, FeedCutsALineAtTheLinksLimit) {
  const std::string kanji = Sjis("漢");
  // An odd start puts the limit inside a double-byte character.
  std::string long_line = "x";
  while (long_line.size() < 300000) long_line += kanji;
  WriteBytes(dir / "long.log", "short\n" + long_line);
  const auto fed = Cli({"feed", (dir / "long.log").string()});
  EXPECT_EQ(fed.exit_code, 0);
  const size_t kept = 65520 - 1;  // the half of a character at the limit goes too
  EXPECT_EQ(fed.err, "vornbook-cli: line 2: longer than the link takes; cut, " +
                         std::to_string(long_line.size() - kept) + " bytes dropped\n");
  // Compared whole, but not printed whole.
  EXPECT_TRUE(Cli({"link", "get", "frmMAIN", "txtDDE"}).out == long_line.substr(0, kept) + "\n");

  // A UTF-8 file goes as UTF-8, cut at a character of its own.
  std::string utf8_line;
  while (utf8_line.size() < 100000) utf8_line += "漢";
  WriteBytes(dir / "long8.log", utf8_line + "\n");
  const auto fed8 = Cli({"feed", (dir / "long8.log").string()});
  EXPECT_EQ(fed8.exit_code, 0);
  const size_t kept8 = 65520 / 3 * 3;
  EXPECT_NE(fed8.err.find("bytes dropped"), std::string::npos);
  EXPECT_TRUE(Cli({"link", "get", "frmMAIN", "txtDDE"}).out == utf8_line.substr(0, kept8) + "\n");
}

}  // namespace
}  // namespace vorn::mainwin
