// The running program's link as its clients meet it: the limits of the endpoint, long lines
// cut by feed, and (further down) a terminal session attached to the program.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <functional>
#include <future>
#include <gtest/gtest.h>

#include "app/qt_application.h"
#include "platform/help.h"
#include "platform/link_protocol.h"
#include "platform/scripted_prompter.h"
#include "platform/x11/xdo_desktop_windows.h"
#include "support/test_support.h"
#include "text/cp932.h"

namespace vorn::mainwin {
namespace {

using app::Application;
using app::Platform;
using testing::ReadBytes;
using testing::Sjis;
using testing::TempDir;
using testing::WriteBytes;

// Runs the application with its link listening, while the command line tool and terminal sessions
// connect from outside. The link is served by this thread's event loop, so a test has to keep
// events running whenever it waits for the other side.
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
    // The directory names the program to reach, because the socket's path is derived from it.
    std::vector<std::string> line = {"--dir", dir.path().string()};
    line.insert(line.end(), args.begin(), args.end());
    // RunCli blocks until the tool has ended, and the tool waits for replies that this thread must
    // give. Run here directly, the two would wait for each other. The lambda may refer to the
    // local argument list, since get() waits for the run before the function returns.
    auto done = std::async(std::launch::async, [&line] { return testing::RunCli(line); });
    while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
      QCoreApplication::processEvents();
    }
    return done.get();
  }

  // The error text is dropped; on failure the path is simply empty.
  std::filesystem::path SocketPath() {
    std::string error;
    return platform::link::SocketPath(dir.path(), error).value_or("");
  }

  // The application comes last, so it is destroyed before the objects it was given. The desktop
  // has no window captions, which leaves a session as the one possible terminal.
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
  // No events are served in this loop, so nothing is accepted yet: the kernel completes each
  // connect by queueing it at the listening socket. The sockets are blocking, so a queue too short
  // for all of them would leave connect waiting for an accept that this thread cannot make.
  for (size_t i = 0; i < platform::LinkServer::kMaxConnections + 8; ++i) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", SocketPath().c_str());
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    held.push_back(fd);
  }
  // Two lines, so that the error shows feed giving up at the first one it could not deliver.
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
  // The server learns of the closed connections through its events. Without this turn of the loop
  // the next feed could still be counted against the limit.
  QTest::qWait(50);
  const auto fed = Cli({"feed", (dir / "session.log").string()});
  EXPECT_EQ(fed.exit_code, 0) << fed.err;
  // The item holds the line delivered last, so "second" also shows that feed went through to the
  // end of the file. The final line feed is added by the tool's output.
  EXPECT_EQ(Cli({"link", "get", "frmMAIN", "txtDDE"}).out, "second\n");
}

TEST_F(LinkSessionTest, FeedCutsALineAtTheLinksLimit) {
  const std::string kanji = Sjis("漢");
  // An odd start puts the limit inside a double-byte character.
  std::string long_line = "x";
  while (long_line.size() < 300000) long_line += kanji;
  // The last line has no line feed and must be sent all the same. It is 300,001 bytes long: the
  // "x" and 150,000 characters of two bytes.
  WriteBytes(dir / "long.log", "short\n" + long_line);
  const auto fed = Cli({"feed", (dir / "long.log").string()});
  EXPECT_EQ(fed.exit_code, 0);
  // The "x" and 32,759 whole characters end at byte 65,519. Byte 65,520 would be the first half of
  // the next character, so it is dropped as well, and the message counts 300,001 - 65,519 =
  // 234,482 bytes.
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
  // Each character is three bytes, and 65,520 / 3 = 21,840 without remainder, so this cut falls
  // exactly on the limit. Dividing and multiplying rounds down to a whole character should the
  // limit ever change.
  const size_t kept8 = 65520 / 3 * 3;
  EXPECT_NE(fed8.err.find("bytes dropped"), std::string::npos);
  EXPECT_TRUE(Cli({"link", "get", "frmMAIN", "txtDDE"}).out == utf8_line.substr(0, kept8) + "\n");
}

// Serves events until `done` holds or `ms` have passed.
bool ServeUntil(const std::function<bool()>& done, int ms = 10000) {
  // The condition is tested many times and once more for the result, so it must not consume what
  // it looks for. Because of that last test, a condition that comes true just at the deadline
  // still counts.
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

const QString kSessionTests = QStringLiteral(VORN_SOURCE_DIR "/tests/mainwin/session/");

// A session run in a pseudo-terminal of its own by a small driver, which reports what the
// outer terminal showed and how its mode fared. By default it runs the echo program in
// `mode`; with "wait" the driver ends the session by SIGTERM once it is ready.
class SessionRun {
 public:
  // The mode also picks the ending: "wait" gives "sigterm", and another mode such as "echo" gives
  // "end". The number of arguments chooses between the constructors, so a caller that names its
  // own program and ending must pass the options too, even when they are empty.
  SessionRun(const std::filesystem::path& dir, const char* mode, const QStringList& options = {})
      : SessionRun(dir, std::string_view(mode) == "wait" ? "sigterm" : "end",
                   {QStringLiteral("python3"), kSessionTests + "echo_program.py", QString::fromLatin1(mode)},
                   options) {}
  SessionRun(const std::filesystem::path& dir, const char* ending, const QStringList& program,
             const QStringList& options) {
    // The driver takes its own arguments in a fixed order: the tool, the data directory and the
    // ending. The session's options follow, and "--" separates them from the program, whose own
    // arguments could otherwise be taken for options.
    driver_.start(QStringLiteral("python3"),
                  QStringList{kSessionTests + "pty_driver.py", QStringLiteral(VORN_CLI_PATH),
                              QString::fromStdString(dir.string()), QString::fromLatin1(ending)} +
                      options + QStringList{QStringLiteral("--")} + program);
  }
  // A test that stops at a failed ASSERT may leave the driver running, so it is killed and waited
  // for before the process object goes.
  ~SessionRun() {
    driver_.kill();
    driver_.waitForFinished();
  }
  // The program in the session has shown "ready".
  bool Ready() {
    // Takes the first line off the driver's output. Events are served meanwhile, because the
    // session may need the link to get that far.
    return ServeUntil([this] { return driver_.canReadLine(); }) && driver_.readLine() == "ready\n";
  }
  // Waits for the driver to end, up to 30 seconds, and parses the last line it wrote. Earlier
  // lines, such as "ready" when Ready was not called, are skipped. If no valid report came, the
  // object is empty and its fields read as 0, false or an empty string, so the caller's checks
  // fail.
  QJsonObject Report() {
    ServeUntil([this] { return driver_.state() == QProcess::NotRunning; }, 30000);
    const QList<QByteArray> lines = driver_.readAllStandardOutput().trimmed().split('\n');
    return QJsonDocument::fromJson(lines.back()).object();
  }

 private:
  QProcess driver_;
};

TEST_F(LinkSessionTest, ASessionIsTheTerminalBothWays) {
  // With this option the ID heard in the session goes into the ledger without a question, which
  // the check of the data file relies on.
  app->state().options.AutoSave = 1;
  SessionRun session(dir.path(), "echo", {QStringLiteral("--log"), QString::fromStdString((dir / "session.log").string())});
  // Ready, it has attached (at its start, since the program runs).
  ASSERT_TRUE(session.Ready());
  ASSERT_TRUE(ServeUntil([this] { return app->link_endpoint().Attached(); }));
  MainWindow& w = app->main_window();
  w.RunCommand(Command::TerminalLink);  // no terminal window anywhere: the session serves
  EXPECT_TRUE(app->state().flags.OnlineListOpen);
  w.SetIdText("NIF00001");
  w.RunCommand(Command::SendId);
  // The ID went over the link, so no keystrokes were sent to a desktop window.
  EXPECT_TRUE(desktop.typed.empty());

  const tools::CaptureListModel& list = app->online_list_window().model();
  // The reply travels from the program through the session and the link into the online list, so
  // it is waited for and not expected at once.
  ASSERT_TRUE(ServeUntil([&] { return list.Count() == 1; }));
  // Seven bytes of mark, number and blank come before the ID, as in the capture list.
  EXPECT_EQ(list.Line(0).substr(7, 8), "NIF00002");
  EXPECT_NE(ReadBytes(dir / "vorn.dat").find("NIF00002"), std::string::npos);  // AutoSave

  const QJsonObject report = session.Report();
  EXPECT_EQ(report["exit"].toInt(), 3);
  const std::string screen = report["screen"].toString().toStdString();
  EXPECT_NE(screen.find("got:4e4946303030303" "10d\r\n"), std::string::npos) << screen;  // the ID and CR
  // The report gives the screen as UTF-8 with CR LF line ends, while the log compared below holds
  // CP932 and bare line feeds.
  EXPECT_NE(screen.find(" 012 CH01  NIF00002 かいぎ太郎\r\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("size:30x100\r\nready\r\nsize:40x120\r\n"), std::string::npos) << screen;  // SIGWINCH passed on
  EXPECT_TRUE(report["raw_during"].toBool());
  EXPECT_TRUE(report["cooked_after"].toBool());
  EXPECT_TRUE(prompter.MessageTexts().empty());
  // The log keeps what the program showed, and nothing of what was typed.
  EXPECT_EQ(ReadBytes(dir / "session.log"), "size:30x100\nready\nsize:40x120\ngot:4e494630303030310d\n" +
                                                Sjis(" 012 CH01  NIF00002 かいぎ太郎") + "\n");
}

TEST_F(LinkSessionTest, ASessionStartedFirstLinksUpWhenTheProgramListens) {
  // With the link closed, the session finds no program when it starts and has to run on its own
  // first.
  app->link_server().Close();
  SessionRun session(dir.path(), "echo");
  ASSERT_TRUE(session.Ready());
  std::string error;
  // Listens again at the same path. Nothing tells the session about it; it has to find the link by
  // trying again.
  ASSERT_TRUE(app->link_server().Listen(SocketPath(), error)) << error;
  ASSERT_TRUE(ServeUntil([this] { return app->link_endpoint().Attached(); }));
  app->main_window().SetIdText("NIF00001");
  app->main_window().RunCommand(Command::SendId);
  // The result is kept and checked after the report, so that a failure can show what the terminal
  // displayed.
  const bool delivered = ServeUntil([this] {
    return app->link_items().Get(kMainTopic, kDeliveryItem) == Sjis(" 012 CH01  NIF00002 かいぎ太郎");
  });
  const QJsonObject report = session.Report();
  EXPECT_TRUE(delivered) << report["screen"].toString().toStdString();
  EXPECT_EQ(report["exit"].toInt(), 3);
  const std::string screen = report["screen"].toString().toStdString();
  // Position 0 means that the notice comes before any output of the program in the session.
  EXPECT_EQ(screen.find("vornbook-cli: no Vornbook is running for " + dir.path().string() +
                        "; the session runs unlinked and links up once it starts\r\n"),
            0u)
      << screen;
  EXPECT_NE(screen.find("vornbook-cli: linked to Vornbook of " + dir.path().string() + "\r\n"), std::string::npos);
}

// A real telnet client to a small board of the test that speaks Shift_JIS.
TEST_F(LinkSessionTest, TelnetToAShiftJisBoard) {
  QProcess board;
  board.start(QStringLiteral("python3"), {kSessionTests + "cp932_board.py"});
  ASSERT_TRUE(board.waitForReadyRead(10000));
  // The board prints the port it listens on as its first line, so the test needs no fixed port
  // that might be taken.
  const QString port = QString::fromLatin1(board.readLine()).trimmed();
  SessionRun session(dir.path(), "end", {QStringLiteral("telnet"), QStringLiteral("127.0.0.1"), port}, {});
  // Waits until the board's prompt has arrived through the link. The online list is opened after
  // that, so the greeting is not among its rows.
  ASSERT_TRUE(ServeUntil([this] { return app->link_items().Get(kMainTopic, kDeliveryItem) == "ready"; }));
  MainWindow& w = app->main_window();
  w.RunCommand(Command::TerminalLink);
  w.SetIdText("NIF00001");
  w.RunCommand(Command::SendId);
  const tools::CaptureListModel& list = app->online_list_window().model();
  ASSERT_TRUE(ServeUntil([&] { return list.Count() == 3; }));
  EXPECT_EQ(list.Line(2).substr(7, 8), "NIF00001");
  EXPECT_NE(testing::Utf8(list.Line(2)).find("よばれた人"), std::string::npos);
  // The ID box sends whatever it holds, so the board's closing word can go the same way as an ID.
  w.SetIdText("bye");
  w.RunCommand(Command::SendId);
  const QJsonObject report = session.Report();
  const std::string screen = report["screen"].toString().toStdString();
  EXPECT_NE(screen.find("ようこそ　テスト会議室へ\r\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("さようなら\r\n"), std::string::npos) << screen;
  EXPECT_TRUE(report["cooked_after"].toBool());
  // The board ends by itself once the caller has left, and its exit code tells whether it was
  // content with the talk.
  board.waitForFinished();
  EXPECT_EQ(board.exitCode(), 0);
}

TEST_F(LinkSessionTest, ALaterSessionTakesOverAndTheFirstIsTold) {
  const QStringList waiting = {QStringLiteral("python3"), kSessionTests + "echo_program.py", QStringLiteral("wait")};
  // The first session has to live until the second has taken over. A plain "sigterm" would end it
  // as soon as it was ready, so its ending names the text to wait for.
  SessionRun first(dir.path(), "sigterm-on:another session", waiting, {});
  ASSERT_TRUE(first.Ready());
  // The first must hold the link before the second starts; otherwise the order of the two would be
  // left to chance.
  ASSERT_TRUE(ServeUntil([this] { return app->link_endpoint().Attached(); }));
  SessionRun second(dir.path(), "sigterm", waiting, {});
  const std::string screen = first.Report()["screen"].toString().toStdString();
  EXPECT_NE(screen.find("vornbook-cli: another session is the terminal now\r\n"), std::string::npos) << screen;
  second.Report();
  // With both sessions gone nobody is attached. The server sees the last one leave through its
  // events, so this is waited for too.
  EXPECT_TRUE(ServeUntil([this] { return !app->link_endpoint().Attached(); }));
}

TEST_F(LinkSessionTest, ALogThatCannotBeWrittenIsReportedOnce) {
  if (getuid() != 0) GTEST_SKIP() << "a device node of our own needs root";
  const std::filesystem::path full = dir / "full";
  // This is the device that behaves like /dev/full: it can be opened, but each write fails with
  // ENOSPC. That gives a full disk without filling one.
  ASSERT_EQ(mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  SessionRun session(dir.path(), "wait", {QStringLiteral("--log"), QString::fromStdString(full.string())});
  const std::string screen = session.Report()["screen"].toString().toStdString();
  const std::string told = "vornbook-cli: " + full.string() + ": No space left on device; the session's log ends here\r\n";
  ASSERT_NE(screen.find(told), std::string::npos) << screen;
  // The second search starts one byte after the first hit, so it finds the notice only if it was
  // repeated.
  EXPECT_EQ(screen.find(told, screen.find(told) + 1), std::string::npos);
}

TEST_F(LinkSessionTest, ASessionEndedBySigtermGivesTheTerminalBack) {
  SessionRun session(dir.path(), "wait");
  const QJsonObject report = session.Report();
  // The shell's convention for a program ended by a signal: 128 + 15 = 143.
  EXPECT_EQ(report["exit"].toInt(), 128 + SIGTERM);
  EXPECT_TRUE(report["raw_during"].toBool());
  EXPECT_TRUE(report["cooked_after"].toBool());
  // Gone, it is no terminal: the commands look for a window again and say how to get one.
  ServeUntil([] { return false; }, 100);
  app->main_window().RunCommand(Command::SendId);
  EXPECT_EQ(prompter.MessageTexts(),
            std::vector<std::string>{"Quolan が起動していません。\nQuolan を起動するか、または vornbook-cli session で端末を起動してください。"});
}

// As on a Wayland desktop, a console or over ssh: no X display. The keystroke path finds no
// window without touching X, and the session is the terminal.
TEST(LinkSessionWithoutDisplay, TheSessionIsTheOnlyTerminal) {
  // Copied at once, since the pointer from getenv need not stay valid once the environment
  // changes.
  const std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  unsetenv("DISPLAY");
  // Built after DISPLAY was removed, so that it meets the missing display from its first call.
  platform::XdoDesktopWindows desktop;
  EXPECT_TRUE(desktop.TopLevelCaptions().empty());
  EXPECT_FALSE(desktop.Activate("Quolan"));
  EXPECT_EQ(desktop.Type("a").kind, platform::TypeResult::Kind::WindowGone);

  TempDir dir;
  WriteBytes(dir / "VORN_E.INI", "[System]\r\nTopWindow=0\r\n");
  platform::ScriptedPrompter prompter;
  platform::RecordingHelp help;
  platform::MemoryClipboard clipboard;
  text::FixedClock clock{{2026, 12, 20, 10, 0, 0}};
  Application app(dir.path(), Platform{prompter, platform::NoUiHooks(), help, clipboard, clock, desktop});
  ASSERT_TRUE(app.Start());
  app.main_window().SetIdText("NIF00001");
  // Neither a window nor a session is there yet, so the command must explain itself and not fail
  // silently.
  app.main_window().RunCommand(Command::SendId);
  EXPECT_EQ(prompter.MessageTexts(),
            std::vector<std::string>{"Quolan が起動していません。\nQuolan を起動するか、または vornbook-cli session で端末を起動してください。"});

  SessionRun session(dir.path(), "echo");
  ASSERT_TRUE(session.Ready());
  ASSERT_TRUE(ServeUntil([&] { return app.link_endpoint().Attached(); }));
  // The same command as before, now with a session attached: the ID goes through the link and the
  // reply comes back as a delivery.
  app.main_window().RunCommand(Command::SendId);
  EXPECT_EQ(session.Report()["exit"].toInt(), 3);
  EXPECT_EQ(app.link_items().Get(kMainTopic, kDeliveryItem), Sjis(" 012 CH01  NIF00002 かいぎ太郎"));
  // Still the one message from before the session, so the second send raised none.
  EXPECT_EQ(prompter.MessageTexts().size(), 1u);
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
}  // namespace vorn::mainwin
