// The main of the window tests: one QApplication on the offscreen platform for all tests.
#include <QApplication>

#include <gtest/gtest.h>

#include "platform/qt_fonts.h"
#include "platform/qt_keyboard.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The windows under test get the fonts they get in the program.
  vorn::platform::InstallFontSubstitutions();
  // And the keyboard.
  vorn::platform::InstallKeyboardRules(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
