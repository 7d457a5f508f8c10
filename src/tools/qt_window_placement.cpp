#include "tools/qt_window_placement.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/qt_window_geometry.h"
#include "platform/twips.h"

namespace vorn::tools {

void CentreOnScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  const QSize size = window.isVisible() ? window.frameGeometry().size() : window.size();
  window.move(area.left() + (area.width() - size.width()) / 2,
              area.top() + (area.height() - size.height()) / 2);
}

int TwipsToPixels(const QWidget& window, int twips) {
  return platform::TwipsToPixels(twips, platform::LogicalDpi(&window));
}

int PixelsToTwips(const QWidget& window, int pixels) {
  return platform::PixelsToTwips(pixels, platform::LogicalDpi(&window));
}

SmallDialog::SmallDialog(int top_window_on, QWidget* parent) : QDialog(parent) {
  if (top_window_on == 1) platform::SetTopmost(*this, true);
}

void SmallDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (windowState() == Qt::WindowNoState) CentreOnScreen(*this);
}

void SmallDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (isVisible() && windowState() == Qt::WindowNoState) CentreOnScreen(*this);
}

}  // namespace vorn::tools
