// Checks on windows and the finding of their controls, shared by the Qt tests.
#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>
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

// Shows and activates the window; a test failure when the platform does not make it active.
inline void Activate(QWidget& window) {
  window.show();
  window.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << window.objectName().toStdString();
}

// The object name of the widget with the keyboard focus ("" when none has it).
inline std::string FocusName() {
  QWidget* focus = QApplication::focusWidget();
  return focus ? focus->objectName().toStdString() : std::string();
}

// From the first of `names`, Tab visits the others in order and comes back to the first;
// Shift+Tab goes back.
inline void ExpectTabOrder(QWidget& window, std::initializer_list<const char*> names) {
  Activate(window);
  const std::vector<std::string> order(names.begin(), names.end());
  Child<QWidget>(window, order.front().c_str())->setFocus(Qt::TabFocusReason);
  std::vector<std::string> visited{FocusName()};
  for (size_t i = 1; i <= order.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(FocusName());
  }
  std::vector<std::string> expected = order;
  expected.push_back(order.front());
  EXPECT_EQ(visited, expected);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(FocusName(), order.back());
}

}  // namespace vorn::testing
