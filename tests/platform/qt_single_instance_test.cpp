#include "platform/qt_single_instance.h"

#include <QSignalSpy>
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

}  // namespace
}  // namespace vorn::platform
