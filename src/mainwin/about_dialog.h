// The version information box. The program's name, edition and version, a picture, and a text that
// scrolls upward 40 twips a tick and then starts over.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace vorn::mainwin {

inline constexpr int kAboutScrollStepTwips = 40;

class AboutDialog final : public QDialog {
 public:
  AboutDialog(int top_window_on, double dpi, QWidget* parent = nullptr);

  // One tick of the scroll timer.
  void ScrollTick();
  // The scrolling label's top inside its frame, in twips.
  int ScrollTopTwips() const { return scroll_top_twips_; }
  QTimer* ScrollTimer() const { return timer_; }
  QPushButton* OkButton() const { return ok_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int Pixels(int twips) const;
  int Twips(int pixels) const;

  double dpi_;
  QWidget* scroll_frame_;
  QLabel* scrolling_;
  QTimer* timer_;
  QPushButton* ok_;
  int scroll_top_twips_ = 0;
};

}  // namespace vorn::mainwin
