// Placement rules the secondary windows share: the always-on-top band, centring on the
// screen, and twips (1/1440 inch, the unit of the stored positions) to pixels on the
// window's screen.
#pragma once

#include <QDialog>
#include <vector>

#include "ledger/settings.h"
#include "ledger/settings_keys.h"

namespace vorn::tools {

// Moves the window to the middle of its screen: left = (screen width - width) / 2, top the
// same with the heights.
void CentreOnScreen(QWidget& window);

// Through the logical DPI of the window's screen: px = twips * dpi / 1440.
int TwipsToPixels(const QWidget& window, int twips);
int PixelsToTwips(const QWidget& window, int pixels);

// Where a window of `size` opens for the first time: in the middle of `area`, unless that
// covers one of the program's other open windows (`open`, frames); then beside one of them
// (below, right, above, left), kept in the area, where it covers none; failing that, in the
// middle.
QPoint FirstPlace(QSize size, const QRect& area, const std::vector<QRect>& open);

// The saved size, then the saved position, kept on a screen the user can reach. A window
// whose size was never saved opens at `first_size` (twips) when one is given, instead of the
// keys' defaults; one whose position was never saved opens at its FirstPlace among the
// program's open windows.
void RestorePlacement(QWidget& window, const ledger::Settings& settings,
                      const ledger::PlacementKeys& keys, QSize first_size = {});
// The window's position and size in twips, as a batch the caller may add to.
ledger::SettingsBatch PlacementBatch(const QWidget& window, const ledger::PlacementKeys& keys);
// PlacementBatch written at once. False when the settings file could not be written.
bool SavePlacement(const QWidget& window, ledger::Settings& settings,
                   const ledger::PlacementKeys& keys);

// A small dialog: topmost from the start when TopWindowOn is 1, and centred on the screen
// whenever it is shown or resized in the normal state. When it closes, the window it was
// opened from has the focus again (the window manager might hand it to another one).
class SmallDialog : public QDialog {
 public:
  SmallDialog(int top_window_on, QWidget* parent);

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace vorn::tools
