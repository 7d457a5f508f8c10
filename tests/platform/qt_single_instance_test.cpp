#include "platform/qt_single_instance.h"

#include <QSignalSpy>
#include <unistd.h>
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vorn::platform {
namespace {

TEST(SingleInstance, ASecondStartBringsTheFirstForwardAndEnds) {
  testing::TempDir dir;
  SingleInstance first(dir.path());
  ASSERT_EQ(first.Start(), SingleInstance::Role::First);
  QSignalSpy activated(&first, &SingleInstance::ActivationRequested);

  SingleInstance second(dir.path());
  EXPECT_EQ(second.Start(), SingleInstance::Role::Second);
  EXPECT_TRUE(activated.wait(3000));
  EXPECT_EQ(activated.count(), 1);

  // And again: every later start asks once.
  SingleInstance third(dir.path());
  EXPECT_EQ(third.Start(), SingleInstance::Role::Second);
  EXPECT_TRUE(activated.wait(3000));
  EXPECT_EQ(activated.count(), 2);
}

TEST(SingleInstance, OtherProgramDirectoriesRunSideBySide) {
  testing::TempDir one;
  testing::TempDir two;
  SingleInstance a(one.path());
  SingleInstance b(two.path());
  EXPECT_NE(a.SocketName(), b.SocketName());
  EXPECT_EQ(a.Start(), SingleInstance::Role::First);
  EXPECT_EQ(b.Start(), SingleInstance::Role::First);
}

TEST(SingleInstance, TheDirectoryIsFreeAgainWhenTheFirstEnds) {
  testing::TempDir dir;
  {
    SingleInstance first(dir.path());
    ASSERT_EQ(first.Start(), SingleInstance::Role::First);
  }
  SingleInstance next(dir.path());
  EXPECT_EQ(next.Start(), SingleInstance::Role::First);
}

// A first instance that holds the lock but takes no request is not a reason to end silently.
TEST(SingleInstance, AFirstThatDoesNotAnswerIsToldOf) {
  testing::TempDir dir;
  SingleInstance first(dir.path());
  ASSERT_EQ(first.Start(), SingleInstance::Role::First);
  QLocalServer::removeServer(first.SocketName());
  SingleInstance second(dir.path());
  EXPECT_EQ(second.Start(), SingleInstance::Role::Unanswered);
}

// The lock and the socket live in the user's runtime folder, never under a name anyone can
// take in a shared one; a folder that is not the user's own refuses the start.
TEST(SingleInstance, ItsFilesLiveInTheRuntimeFolderOrTheStartIsRefused) {
  testing::TempDir dir;
  testing::TempDir runtime;
  std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
  const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.path().string()));
  {
    SingleInstance first(dir.path());
    ASSERT_EQ(first.Start(), SingleInstance::Role::First);
    EXPECT_TRUE(first.SocketName().startsWith(QString::fromStdString(runtime.path().string())));
  }
  qunsetenv("XDG_RUNTIME_DIR");
  testing::TempDir shared;
  std::filesystem::create_directory(shared / ("vornbook-" + std::to_string(getuid())));
  std::filesystem::permissions(shared / ("vornbook-" + std::to_string(getuid())),
                               std::filesystem::perms::all);
  const QByteArray saved_tmp = qgetenv("TMPDIR");
  qputenv("TMPDIR", QByteArray::fromStdString(shared.path().string()));
  // Nor is there room in the home: its .cache is no folder.
  testing::TempDir home;
  testing::WriteBytes(home / ".cache", "");
  const QByteArray saved_home = qgetenv("HOME");
  qputenv("HOME", QByteArray::fromStdString(home.path().string()));
  SingleInstance refused(dir.path());
  EXPECT_EQ(refused.Start(), SingleInstance::Role::Unavailable);
  EXPECT_NE(refused.Problem().find("open to other users"), std::string::npos);
  qputenv("HOME", saved_home);
  qputenv("TMPDIR", saved_tmp);
  qputenv("XDG_RUNTIME_DIR", saved);
}

}  // namespace
}  // namespace vorn::platform
