#include "tools/progress_meter_window.h"

#include <QFrame>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/qt_text.h"

namespace vorn::tools {

namespace {

// The window and the margin around the bar, in twips.
constexpr int kMeterWidth = 4200;
constexpr int kMeterHeight = 900;
constexpr int kMargin = 150;

}  // namespace

// The bar: a sunken panel flood-filled from the left, the percentage written in its middle
// (in the bar's contrast colour where the bar lies under it).
class PercentBar final : public QFrame {
 public:
  explicit PercentBar(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setObjectName("pnlMETER");
  }

  int percent() const { return percent_; }
  QString text() const { return QString("%1%").arg(percent_); }
  QColor color() const { return color_; }

  void SetPercent(int percent) {
    percent_ = std::clamp(percent, 0, 100);
    update();
  }
  void SetColor(const QColor& color) {
    color_ = color;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = contentsRect();
    const QRect filled(inside.left(), inside.top(), inside.width() * percent_ / 100, inside.height());
    painter.fillRect(filled, color_);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(inside, Qt::AlignCenter, text());
    painter.setClipRect(filled);
    painter.setPen(color_.lightness() < 128 ? Qt::white : Qt::black);
    painter.drawText(inside, Qt::AlignCenter, text());
  }

 private:
  int percent_ = 0;
  QColor color_ = Qt::blue;
};

ProgressMeterWindow::ProgressMeterWindow(const AppState& state, QWidget* parent)
    : SmallDialog(state.options.TopWindowOn, parent),
      input_(new QLabel(this)),
      bar_(new PercentBar(this)),
      cancel_(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this)) {
  setWindowTitle("Vornbook");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
  input_->setObjectName("labINPUT");
  input_->setTextFormat(Qt::PlainText);
  input_->hide();
  cancel_->setObjectName("cmdCANCEL");
  cancel_->hide();
  connect(cancel_, &QPushButton::clicked, this, [this] {
    cancel_asked_ = true;
    cancel_->setEnabled(false);
  });
  auto* layout = new QVBoxLayout(this);
  const int margin = TwipsToPixels(*this, kMargin);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->addWidget(input_);
  layout->addWidget(bar_, 1);
  layout->addWidget(cancel_, 0, Qt::AlignRight);
  FitHeight();
}

void ProgressMeterWindow::FitHeight() {
  const int width = TwipsToPixels(*this, kMeterWidth);
  int height = TwipsToPixels(*this, kMeterHeight);
  const int spacing = layout()->spacing();
  if (!input_->isHidden()) height += input_->sizeHint().height() + spacing;
  if (!cancel_->isHidden()) height += cancel_->sizeHint().height() + spacing;
  setFixedSize(width, height);
}

void ProgressMeterWindow::ShowMeter(const QColor& bar_color) {
  bar_->SetColor(bar_color);
  bar_->SetPercent(0);
  running_ = true;
  show();
}

void ProgressMeterWindow::Close() {
  input_->hide();
  cancel_->hide();
  cancel_asked_ = false;
  cancel_->setEnabled(true);
  FitHeight();
  running_ = false;
  close();
}

void ProgressMeterWindow::reject() {
  // A run hidden from the user would go on without showing its progress or taking its cancel.
  if (!running_) return SmallDialog::reject();
  if (!cancel_->isHidden()) cancel_->click();
}

void ProgressMeterWindow::ShowInput(std::string_view name) {
  const QString text = platform::FromUtf8(name);
  // A long path keeps its end, where the file's own name is.
  input_->setText(input_->fontMetrics().elidedText(text, Qt::ElideLeft, bar_->width() > 0 ? bar_->width() : width()));
  input_->setToolTip(text);
  if (input_->isHidden()) {
    input_->show();
    FitHeight();
  }
}

void ProgressMeterWindow::OfferCancel() {
  // The window that owns the meter is disabled during the run, and the meter with it; a window
  // of its own may be enabled again, so that the button takes clicks.
  setEnabled(true);
  cancel_->show();
  FitHeight();
}

void ProgressMeterWindow::Show(MeterColor color) {
  ShowMeter(color == MeterColor::Red ? QColor(Qt::red) : QColor(Qt::blue));
}

void ProgressMeterWindow::SetPercent(int percent) { bar_->SetPercent(percent); }

int ProgressMeterWindow::Percent() const { return bar_->percent(); }
QString ProgressMeterWindow::PercentText() const { return bar_->text(); }
QColor ProgressMeterWindow::BarColor() const { return bar_->color(); }

}  // namespace vorn::tools
