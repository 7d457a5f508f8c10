// Checks on windows and the finding of their controls, shared by the Qt tests.
#pragma once

#include <QGuiApplication>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <gtest/gtest.h>

namespace vorn::testing {

// The window's frame stands in the middle of the primary screen, give or take a pixel.
inline ::testing::AssertionResult CentredOnScreen(const QWidget& window) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QRect frame = window.frameGeometry();
  const int left = (screen.width() - frame.width()) / 2;
  const int top = (screen.height() - frame.height()) / 2;
  if (std::abs(frame.left() - left) <= 1 && std::abs(frame.top() - top) <= 1) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "frame at (" << frame.left() << ", " << frame.top()
                                       << "), centred would be (" << left << ", " << top << ")";
}

// A small dialog opened by `open` (returning it, owned) goes on top exactly when
// `top_window_on` is 1, and stands centred on the screen.
template <typename Open>
void ExpectTopmostOnlyWhenAskedAndCentred(int& top_window_on, Open open) {
  top_window_on = 1;
  const auto top = open();
  EXPECT_TRUE(top->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(CentredOnScreen(*top));
  top_window_on = 0;
  EXPECT_FALSE(open()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// The child of `window` named `name`; a test failure when there is none.
template <typename T>
T* Child(QWidget& window, const char* name) {
  T* child = window.findChild<T*>(name);
  EXPECT_NE(child, nullptr) << name;
  return child;
}

inline void ClickButton(QWidget& window, const char* name) {
  QTest::mouseClick(Child<QPushButton>(window, name), Qt::LeftButton);
}

}  // namespace vorn::testing
