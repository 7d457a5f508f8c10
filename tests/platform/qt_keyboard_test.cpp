/*
 * Checks keyboard handling added on top of Qt: Enter pressing the focused button in an ordinary
 * window, and Esc leaving the menu bar with the focus back where it was. Keys are sent as QTest
 * events to activated windows, since focus depends on activation.
 */
#include "platform/qt_keyboard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "support/qt_window_checks.h"

namespace vorn::platform {
namespace {

// A window that is no dialog: Qt itself presses no button on Enter there.
class PlainWindow : public ::testing::Test {
 protected:
  PlainWindow() {
    auto* row = new QHBoxLayout(&window_);
    // The casts give both pointers the common base type, which the braced list needs to be
    // deduced. Each click is recorded, so a test can compare which buttons were pressed and in
    // what order.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(push_), static_cast<QAbstractButton*>(tool_)}) {
      row->addWidget(b);
      b->setFocusPolicy(Qt::StrongFocus);
      QObject::connect(b, &QAbstractButton::clicked, [this, b] { pressed_.push_back(b); });
    }
    row->addWidget(edit_);
    testing::Activate(window_);
  }
  // Moves the focus first, as the rule under test concerns the focused widget.
  void Press(QWidget* on, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    on->setFocus();
    QTest::keyClick(on, key, modifiers);
  }

  // Declared before the widgets because their initialisers take it as parent; it also deletes
  // them, so the pointers below own nothing.
  QWidget window_;
  QPushButton* push_ = new QPushButton("OK", &window_);
  QToolButton* tool_ = new QToolButton(&window_);
  QLineEdit* edit_ = new QLineEdit(&window_);
  std::vector<QAbstractButton*> pressed_;
};

TEST_F(PlainWindow, EnterPressesTheFocusedButton) {
  Press(push_, Qt::Key_Return);
  // The keypad's Enter arrives with KeypadModifier set, which must not count as a held modifier
  // key.
  Press(tool_, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(pressed_, (std::vector<QAbstractButton*>{push_, tool_}));
}

TEST_F(PlainWindow, NoOtherKeyOrWidgetAndNoDisabledButtonIsPressed) {
  Press(push_, Qt::Key_Return, Qt::ShiftModifier);
  Press(push_, Qt::Key_Return, Qt::ControlModifier);
  Press(edit_, Qt::Key_Return);
  push_->setEnabled(false);
  // Sent directly, not through Press, because a disabled button cannot take the focus.
  QTest::keyClick(push_, Qt::Key_Return);
  EXPECT_TRUE(pressed_.empty());
}

// Esc in a menu closes it and leaves its title lit; Esc again leaves the menu bar and gives
// the focus back, also after a second menu was opened by its access key in between.
TEST(MenuBar, EscGivesTheFocusBackToWhereItWas) {
  QMainWindow window;
  auto* central = new QWidget;
  auto* column = new QVBoxLayout(central);
  auto* first = new QLineEdit;
  auto* second = new QLineEdit;
  second->setObjectName("second");
  column->addWidget(first);
  column->addWidget(second);
  window.setCentralWidget(central);
  window.menuBar()->addMenu("&Edit")->addAction("Copy");
  window.menuBar()->addMenu("&Settings")->addAction("Font");
  testing::Activate(window);
  // The second field is used so that a fallback to the first one would be noticed.
  second->setFocus();
  // An open menu is a popup and receives the keys before the focused widget does, so the key goes
  // there if there is one. Events are then processed to let menus open or close and the focus
  // settle before the next key.
  const auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* popup = QApplication::activePopupWidget();
    QTest::keyClick(popup ? popup : QApplication::focusWidget(), k, modifiers);
    QApplication::processEvents();
  };
  key(Qt::Key_E, Qt::AltModifier);
  key(Qt::Key_Escape);
  key(Qt::Key_S, Qt::AltModifier);
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  key(Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), window.menuBar());
  key(Qt::Key_Escape);
  EXPECT_EQ(testing::FocusName(), "second");
  // Typing shows that the field really receives keys again, beyond being named as the focus
  // widget.
  QTest::keyClicks(QApplication::focusWidget(), "typed");
  EXPECT_EQ(second->text(), "typed");
}

}  // namespace
}  // namespace vorn::platform
