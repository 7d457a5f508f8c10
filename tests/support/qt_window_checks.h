// Checks on where a window stands, shared by the Qt tests.
#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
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

}  // namespace vorn::testing
