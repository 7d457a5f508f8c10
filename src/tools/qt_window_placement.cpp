/*
 * Places top-level windows: it restores and saves their positions in twips, finds a free spot for
 * a first opening and keeps small dialogs centred. RestorePlacement settles the size first,
 * because both FirstPlace and the final on-screen correction need it in pixels, and then moves the
 * window. Saved positions are those of the frame, saved sizes those of the client area.
 * SmallDialog stores nothing and centres itself from its show and resize events.
 */
#include "tools/qt_window_placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>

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

QPoint FirstPlace(QSize size, const QRect& area, const std::vector<QRect>& open) {
  const auto kept = [&](QPoint p) {
    const QRect inside = platform::KeptInside(QRect(p, size), area);
    return inside.topLeft();
  };
  const auto clear = [&](QPoint p) {
    const QRect place(p, size);
    for (const QRect& other : open) {
      if (place.intersects(other)) return false;
    }
    return true;
  };
  // A 400 x 300 window in a 1000 x 800 area at (0, 0) is centred at (300, 250).
  const QPoint centred(area.left() + (area.width() - size.width()) / 2,
                       area.top() + (area.height() - size.height()) / 2);
  if (clear(centred)) return centred;
  // Beside the windows the middle would cover first.
  std::vector<QRect> nearest = open;
  // The partition is stable, so within both groups the order of `open` decides which window is
  // tried first.
  std::stable_partition(nearest.begin(), nearest.end(),
                        [&](const QRect& other) { return other.intersects(QRect(centred, size)); });
  for (const QRect& other : nearest) {
    // QRect's bottom() and right() are the last pixels inside, hence the + 1: a frame with top 100
    // and height 50 has bottom() 149, and the place below it starts at 150.
    const QPoint beside[] = {
        {other.left(), other.bottom() + 1},
        {other.right() + 1, other.top()},
        {other.left(), other.top() - size.height()},
        {other.left() - size.width(), other.top()},
    };
    for (const QPoint& p : beside) {
      // The candidate is tested after being pushed back into the area, because the push may slide
      // it over the very window it was to stand beside.
      if (clear(kept(p))) return kept(p);
    }
  }
  return centred;
}

namespace {

// The frames of the program's other windows on the screen.
std::vector<QRect> OpenWindowFrames(const QWidget& window) {
  std::vector<QRect> frames;
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = other->windowType();
    // Counting the window itself would make its own frame an obstacle; hidden and minimised
    // windows take up no room on the screen.
    if (other == &window || !other->isVisible() || other->isMinimized() ||
        (type != Qt::Window && type != Qt::Dialog)) {
      continue;
    }
    frames.push_back(other->frameGeometry());
  }
  return frames;
}

}  // namespace

int TwipsToPixels(const QWidget& window, int twips) {
  return platform::TwipsToPixels(twips, platform::LogicalDpi(&window));
}

int PixelsToTwips(const QWidget& window, int pixels) {
  return platform::PixelsToTwips(pixels, platform::LogicalDpi(&window));
}

void RestorePlacement(QWidget& window, const ledger::Settings& settings,
                      const ledger::PlacementKeys& keys, QSize first_size) {
  const bool size_saved = settings.Holds(keys.width) || settings.Holds(keys.height);
  // A default-made QSize is -1 x -1 and so not valid, which stands for no first size given. One
  // saved dimension is enough to set first_size aside.
  const QSize twips = size_saved || !first_size.isValid()
                          ? QSize(settings.Read(keys.width), settings.Read(keys.height))
                          : first_size;
  // A saved size below what the window's layout needs would be raised when it is shown, and
  // that late resize would place the window by its client area, not by its frame.
  const QSize size = QSize(TwipsToPixels(window, twips.width()), TwipsToPixels(window, twips.height()))
                         .expandedTo(window.minimumSize())
                         .expandedTo(window.minimumSizeHint());
  window.resize(size);
  QPoint saved(TwipsToPixels(window, settings.Read(keys.left)),
               TwipsToPixels(window, settings.Read(keys.top)));
  // A free place is looked for only when neither coordinate is saved; with just one saved, the
  // values read above are used for both.
  if (!settings.Holds(keys.left) && !settings.Holds(keys.top)) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen) saved = FirstPlace(size, screen->availableGeometry(), OpenWindowFrames(window));
  }
  const QPoint place = platform::OnSomeScreen(saved, size);
  // The saved place is the frame's: a window the system has made already would otherwise put
  // its client area there and its title bar off the screen.
  if (QWindow* handle = window.windowHandle()) {
    handle->setFramePosition(place);
  } else {
    window.move(place);
  }
}

ledger::SettingsBatch PlacementBatch(const QWidget& window, const ledger::PlacementKeys& keys) {
  ledger::SettingsBatch batch;
  // x() and y() include the window frame while width() and height() do not, which matches the
  // frame position and client size that RestorePlacement applies.
  batch.Set(keys.left, PixelsToTwips(window, window.x()))
      .Set(keys.top, PixelsToTwips(window, window.y()))
      .Set(keys.width, PixelsToTwips(window, window.width()))
      .Set(keys.height, PixelsToTwips(window, window.height()));
  return batch;
}

bool SavePlacement(const QWidget& window, ledger::Settings& settings,
                   const ledger::PlacementKeys& keys) {
  return settings.Write(PlacementBatch(window, keys));
}

SmallDialog::SmallDialog(int top_window_on, QWidget* parent) : QDialog(parent) {
  if (top_window_on == 1) platform::SetTopmost(*this, true);
}

void SmallDialog::done(int result) {
  QDialog::done(result);
  // The parent may be a widget inside a window, so its window() is what gets activated; a hidden
  // one is left alone.
  if (QWidget* opener = parentWidget(); opener && opener->window()->isVisible()) {
    opener->window()->activateWindow();
  }
}

void SmallDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (windowState() == Qt::WindowNoState) CentreOnScreen(*this);
}

void SmallDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // A resize before the dialog is visible needs no centring here, since showEvent does it.
  if (isVisible() && windowState() == Qt::WindowNoState) CentreOnScreen(*this);
}

}  // namespace vorn::tools
