// The progress meter: a small fixed-size window, centred, whose one bar long runs fill
// from 0 to 100 per cent in a colour of the caller's choice. Shown without being modal.
#pragma once

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include "tools/app_state.h"
#include "tools/bulk_registration.h"
#include "tools/qt_window_placement.h"

namespace vorn::tools {

class PercentBar;

class ProgressMeterWindow final : public SmallDialog, public ProgressMeter {
 public:
  explicit ProgressMeterWindow(const AppState& state, QWidget* parent = nullptr);

  // Shows the meter at 0 per cent with a bar of that colour.
  void ShowMeter(const QColor& bar_color);

  // ProgressMeter: Red for the bulk registration, Default (blue) otherwise.
  void Show(MeterColor color) override;
  // Clamped to 0..100.
  void SetPercent(int percent) override;
  void Close() override;
  // Above the bar, the input being read; below it, a ｷｬﾝｾﾙ button that stops the run between
  // inputs. Neither is shown for a read of one file or a registration.
  void ShowInput(std::string_view name) override;
  void OfferCancel() override;
  bool CancelAsked() const override { return cancel_asked_; }
  // Esc and the title bar's close button: ｷｬﾝｾﾙ when it is offered, nothing otherwise; the
  // meter stays up until its run closes it.
  void reject() override;

  int Percent() const;
  QString PercentText() const;
  QColor BarColor() const;
  QString InputText() const { return input_->text(); }

 private:
  void FitHeight();

  QLabel* input_;
  PercentBar* bar_;
  QPushButton* cancel_;
  bool cancel_asked_ = false;
  bool running_ = false;  // from Show to Close
};

}  // namespace vorn::tools
