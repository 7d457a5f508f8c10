/*
 * Shows the program's titles above a text that scrolls upward through a small frame, over and
 * over. The text's position is kept in twips and turned into pixels at each move, so rounding does
 * not add up from tick to tick. The constructor sets the label's width and height before it starts
 * the timer, because `ScrollTick` needs the height to know when the text has passed.
 */
#include "mainwin/about_dialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/qt_window_geometry.h"
#include "platform/twips.h"

namespace vorn::mainwin {
namespace {

constexpr int kScrollIntervalMs = 100;
constexpr int kScrollFrameWidthTwips = 4200;
constexpr int kScrollFrameHeightTwips = 1200;
constexpr int kPictureSize = 64;

const char kScrollText[] =
    "Vornbook は、パソコン通信の仲間たちのＩＤを手元に控えておくための小さな台帳です。\n\n"
    "チャットやメール、ボードで出会った人のＩＤとハンドル、ひとことメモ、"
    "最後に見かけた日時をまとめて覚えておけます。\n\n"
    "通信ソフト Quolan の横に置いて、ＩＤの確認や送出にお使いください。\n\n"
    "ご意見・ご感想をお待ちしています。";

// The label is made without a parent; it gets one when its layout becomes part of the dialog's
// layout.
QLabel* TextLabel(const QString& text, const QFont& font) {
  auto* label = new QLabel(text);
  label->setFont(font);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

AboutDialog::AboutDialog(int top_window_on, double dpi, QWidget* parent)
    : QDialog(parent),
      dpi_(dpi),
      scroll_frame_(new QWidget),
      scrolling_(new QLabel(QString::fromUtf8(kScrollText), scroll_frame_)),
      timer_(new QTimer(this)),
      ok_(new QPushButton(QStringLiteral("OK"))) {
  setObjectName(QStringLiteral("frmABOUT"));
  setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
  setModal(true);

  auto* picture = new QLabel;
  picture->setObjectName(QStringLiteral("imgABOUT"));
  picture->setPixmap(QIcon(QStringLiteral(":/icons/about.svg")).pixmap(kPictureSize, kPictureSize));

  QFont name_font(QStringLiteral("Times New Roman"));
  name_font.setPointSize(24);
  name_font.setBold(true);
  QFont line_font(QStringLiteral("ＭＳ ゴシック"));
  line_font.setPointSize(10);

  auto* titles = new QVBoxLayout;
  titles->addWidget(TextLabel(QStringLiteral("Vornbook"), name_font));
  titles->addWidget(TextLabel(QStringLiteral("for Quolan"), line_font));
  titles->addWidget(TextLabel(QStringLiteral("Version 3.3_E"), line_font));
  auto* head = new QHBoxLayout;
  head->addWidget(picture);
  head->addLayout(titles, 1);

  // The text is a child of this frame, so whatever lies outside the frame is not drawn. At 96 dpi
  // a pixel is 15 twips, which makes the frame 280 by 80 pixels.
  scroll_frame_->setFixedSize(Pixels(kScrollFrameWidthTwips), Pixels(kScrollFrameHeightTwips));
  scrolling_->setObjectName(QStringLiteral("labSCROLL"));
  scrolling_->setWordWrap(true);
  scrolling_->setFont(line_font);
  scrolling_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // The width must be fixed before `adjustSize`, so that the height comes from the text wrapped to
  // the frame.
  scrolling_->setFixedWidth(scroll_frame_->width());
  scrolling_->adjustSize();
  // Starts at the lower edge of the frame: the frame is empty at first and the text comes in from
  // below.
  scroll_top_twips_ = kScrollFrameHeightTwips;
  scrolling_->move(0, Pixels(scroll_top_twips_));

  ok_->setObjectName(QStringLiteral("cmdABOUT"));
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addWidget(scroll_frame_, 0, Qt::AlignHCenter);
  layout->addWidget(ok_, 0, Qt::AlignHCenter);
  // Keeps the dialog at the size its layout asks for, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  if (top_window_on == 1) platform::SetTopmost(*this, true);
  connect(timer_, &QTimer::timeout, this, &AboutDialog::ScrollTick);
  timer_->start(kScrollIntervalMs);
}

int AboutDialog::Pixels(int twips) const { return platform::TwipsToPixels(twips, dpi_); }
int AboutDialog::Twips(int pixels) const { return platform::PixelsToTwips(pixels, dpi_); }

void AboutDialog::ScrollTick() {
  // The restart comes when the text's lower edge is above the frame. A label 300 pixels high is
  // 4500 twips at 96 dpi, so the top has to fall below -4500.
  scroll_top_twips_ -= kAboutScrollStepTwips;
  // Past the top: start over from below the frame.
  if (scroll_top_twips_ + Twips(scrolling_->height()) < 0) scroll_top_twips_ = kScrollFrameHeightTwips;
  scrolling_->move(0, Pixels(scroll_top_twips_));
}

// Centred here because the dialog has its final size by the time it is shown. This runs at each
// show, so a dialog that was moved and hidden comes back to the centre.
void AboutDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // The difference of the centres is the new top left corner. On a free area of 1920 by 1040 at
  // the origin, a dialog of 300 by 200 goes to (959, 519) - (149, 99) = (810, 420).
  move(area.center() - rect().center());
}

}  // namespace vorn::mainwin
