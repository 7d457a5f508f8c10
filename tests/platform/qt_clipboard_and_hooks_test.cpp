/*
 * Checks the clipboard and the user interface hooks against the live QApplication, reading results
 * back through Qt's own global clipboard and override cursor.
 */
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/qt_clipboard.h"
#include "platform/qt_ui_hooks.h"

namespace vorn::platform {
namespace {

TEST(QtClipboard, TextAndTheIdLink) {
  QtClipboard clipboard;
  clipboard.SetTextWithLink("ABC12345", kIdLinkText);
  EXPECT_EQ(clipboard.Text(), "ABC12345");
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  // The link travels beside the text under its own MIME type, as an application, topic and item in
  // one string.
  EXPECT_EQ(data->data(QString::fromLatin1(kLinkMimeType.data(), kLinkMimeType.size())),
            QByteArray("vornbook|frmMAIN!txtID"));

  // Plain text replaces the link too.
  clipboard.SetText("はなこ");
  EXPECT_EQ(clipboard.Text(), "はなこ");
  EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(
      QString::fromLatin1(kLinkMimeType.data(), kLinkMimeType.size())));
}

TEST(QtUiHooks, TheHourglassForAScope) {
  QtUiHooks hooks;
  // The cursor is global to the application, so one left over from another test would spoil the
  // checks below.
  ASSERT_EQ(QApplication::overrideCursor(), nullptr);
  {
    BusyScope busy(hooks);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtUiHooks, PendingEventsRunDuringALongLoop) {
  QtUiHooks hooks;
  bool ran = false;
  // A zero timer fires only when events are processed, so the flag shows that PumpEvents does so;
  // the loop gives up after two seconds.
  QTimer::singleShot(0, [&] { ran = true; });
  QElapsedTimer loop;
  loop.start();
  while (!ran && loop.elapsed() < 2000) hooks.PumpEvents();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace vorn::platform
