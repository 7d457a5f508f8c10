/*
 * Checks the small progress window as its callers use it: Show starts a run in a colour,
 * SetPercent moves the bar, and Close ends the run. During a run the caller may add an input line
 * and a cancel button, and reads CancelAsked to learn whether the user wants to stop. Closing must
 * clear these extras, since one window serves several runs.
 */
#include "tools/progress_meter_window.h"

#include <QFrame>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

#include "support/qt_window_checks.h"
#include "support/test_support.h"

namespace vorn::tools {
namespace {

// state_ is built from dir_ and clock_, so it is declared after them.
class ProgressMeterWindowTest : public ::testing::Test {
 protected:
  testing::TempDir dir_;
  text::FixedClock clock_{{}};
  AppState state_{dir_.path(), clock_};
};

TEST_F(ProgressMeterWindowTest, ShowsThePercentInTheCallersColour) {
  ProgressMeterWindow meter(state_);
  meter.Show(MeterColor::Red);
  EXPECT_TRUE(meter.isVisible());
  EXPECT_FALSE(meter.isModal());
  EXPECT_EQ(meter.windowTitle(), "Vornbook");
  EXPECT_EQ(meter.BarColor(), QColor(Qt::red));
  EXPECT_EQ(meter.PercentText(), "0%");
  meter.SetPercent(37);
  EXPECT_EQ(meter.Percent(), 37);
  EXPECT_EQ(meter.PercentText(), "37%");

  // The bar is flood-filled from the left up to the percentage.
  auto* bar = meter.findChild<QFrame*>("pnlMETER");
  meter.SetPercent(50);
  // The bar is drawn into an image and sampled two pixels inside each end of the frame's contents:
  // at 50% the left end must be filled and the right end must not.
  const QImage image = bar->grab().toImage();
  const QRect inside = bar->contentsRect();
  EXPECT_EQ(image.pixelColor(inside.left() + 2, inside.center().y()), QColor(Qt::red));
  EXPECT_NE(image.pixelColor(inside.right() - 2, inside.center().y()), QColor(Qt::red));

  meter.Close();
  EXPECT_FALSE(meter.isVisible());
}

TEST_F(ProgressMeterWindowTest, ARunOfSeveralInputsNamesEachAndOffersCancel) {
  QWidget owner;
  ProgressMeterWindow meter(state_, &owner);
  owner.show();
  // As during a read: the owner is disabled before the meter is shown.
  owner.setEnabled(false);
  meter.Show(MeterColor::Default);
  // Measured before anything is added, to show that the window grows for the input line and
  // returns to this height in the next run.
  const int plain_height = meter.height();
  auto* cancel = meter.findChild<QPushButton*>("cmdCANCEL");
  ASSERT_NE(cancel, nullptr);
  EXPECT_FALSE(cancel->isVisible());
  meter.OfferCancel();
  meter.ShowInput("logs.lzh:NIFTY/950101.LOG");
  EXPECT_EQ(meter.InputText(), "logs.lzh:NIFTY/950101.LOG");
  EXPECT_TRUE(cancel->isVisible());
  EXPECT_GT(meter.height(), plain_height);
  // Equal limits mean the user cannot resize the window, and this must still hold after it has
  // grown.
  EXPECT_EQ(meter.minimumSize(), meter.maximumSize());
  EXPECT_FALSE(meter.CancelAsked());
  // Qt passes a disabled state on to child widgets, and the owner is disabled here; the button
  // must take clicks all the same.
  EXPECT_TRUE(cancel->isEnabled());
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_TRUE(meter.CancelAsked());
  // The next run starts afresh, without the input line and the button.
  meter.Close();
  meter.Show(MeterColor::Red);
  EXPECT_FALSE(meter.CancelAsked());
  EXPECT_FALSE(cancel->isVisible());
  EXPECT_EQ(meter.height(), plain_height);
}

// Esc or the title bar's close button during a run: the meter stays up, and it cancels the
// run only where ｷｬﾝｾﾙ is offered.
TEST_F(ProgressMeterWindowTest, EscAndTheCloseButtonNeverHideARunningMeter) {
  // m.close() is QWidget's own close request, as sent by the title bar. It must be turned down,
  // unlike Close() with a capital, by which the caller ends the run.
  const struct {
    const char* how;
    void (*press)(ProgressMeterWindow&);
  } presses[] = {
      {"Esc", [](ProgressMeterWindow& m) { QTest::keyClick(&m, Qt::Key_Escape); }},
      {"close button", [](ProgressMeterWindow& m) { m.close(); }},
  };
  for (const auto& press : presses) {
    // Each way of closing is tried with and without the button, since only the first may count as
    // a wish to cancel.
    for (const bool offered : {true, false}) {
      SCOPED_TRACE(std::string(press.how) + (offered ? " with cancel" : " without cancel"));
      QWidget owner;
      ProgressMeterWindow meter(state_, &owner);
      owner.show();
      meter.Show(MeterColor::Default);
      if (offered) meter.OfferCancel();
      press.press(meter);
      EXPECT_TRUE(meter.isVisible());
      EXPECT_EQ(meter.CancelAsked(), offered);
      press.press(meter);  // a second press changes nothing
      EXPECT_EQ(meter.CancelAsked(), offered);
      // Ending the run hides the window at last and also drops the request, so it cannot stop the
      // next run.
      meter.Close();
      EXPECT_FALSE(meter.isVisible());
      EXPECT_FALSE(meter.CancelAsked());
    }
  }
}

TEST_F(ProgressMeterWindowTest, PercentIsHeldTo0To100) {
  ProgressMeterWindow meter(state_);
  // ShowMeter takes a Qt colour directly, while Show takes one of the named choices, whose Default
  // is blue.
  meter.ShowMeter(Qt::green);
  // Values out of range are drawn to the nearer end, 150 to 100 and -5 to 0, rather than refused.
  meter.SetPercent(150);
  EXPECT_EQ(meter.PercentText(), "100%");
  meter.SetPercent(-5);
  EXPECT_EQ(meter.PercentText(), "0%");
  meter.Show(MeterColor::Default);
  EXPECT_EQ(meter.BarColor(), QColor(Qt::blue));
}

TEST_F(ProgressMeterWindowTest, FixedSizeCentredAndTopmostWithTopWindowOn) {
  // The option is set before the window is built. The second window below shows its flags without
  // being shown, so they are settled in the constructor.
  state_.options.TopWindowOn = 1;
  ProgressMeterWindow meter(state_);
  meter.Show(MeterColor::Red);
  EXPECT_EQ(meter.minimumSize(), meter.maximumSize());
  EXPECT_TRUE(meter.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(testing::CentredOnScreen(meter));

  state_.options.TopWindowOn = 0;
  ProgressMeterWindow plain(state_);
  EXPECT_FALSE(plain.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

}  // namespace
}  // namespace vorn::tools
