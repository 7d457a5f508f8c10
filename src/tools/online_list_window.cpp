/*
 * Shows captured lines in a list above three panels for the clock, the minutes and the charge.
 * Open loads placement, rate and colours from the settings, makes a new meter and starts the
 * timer; each tick then brings the panels up to date until closeEvent stops it and saves the
 * placement. Menu commands change the value in memory first and then write it to the settings. The
 * check marks are set from the values in memory, not the other way round.
 */
#include "tools/online_list_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "platform/color_value.h"
#include "platform/qt_color.h"
#include "platform/qt_menu.h"
#include "platform/qt_text.h"
#include "platform/qt_window_geometry.h"
#include "tools/qt_captured_line_view.h"
#include "tools/qt_window_placement.h"

namespace vorn::tools {
namespace {

using platform::AddMenuItem;

namespace keys = ledger::keys;

constexpr int kHelpContext = 94000;
// The clock text changes once a second; two ticks a second keep it from lagging by much more than
// half of one.
constexpr int kTickMs = 500;
constexpr int kMinHeightTwips = 2000;
constexpr int kMinWidthTwips = 765;
// Until a size is saved: a whole line of the list and a dozen of them.
constexpr int kFirstWidthTwips = 8400;
constexpr int kFirstHeightTwips = 4200;
// Height kept free under the list: the gap of 104, the panels' 285 and 15 left over at the bottom
// make 404.
constexpr int kBelowListTwips = 404;
constexpr int kPanelGapTwips = 104;
constexpr int kPanelHeightTwips = 285;
constexpr int kMeterPanelTwips = 1000;
constexpr int kClockPanelSlackTwips = 70;

// Only WindowText changes, the role a QLabel draws its text with; the rest of the label's palette
// stays as it was.
void SetTextColor(QLabel& label, platform::ColorValue color) {
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, platform::ToQColor(color, palette));
  label.setPalette(palette);
}

}  // namespace

// The view is made without a parent and joins the central widget in the body; from then on Qt's
// parent tree deletes it, as it does the model, the timer and the labels. The meter made here has
// the default rate and starts at second 0, so that meter() and OptionOn have an object to ask
// until Open replaces it.
OnlineListWindow::OnlineListWindow(AppState& state, platform::Prompter& prompter,
                                   OnlineListHost host, QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      prompter_(prompter),
      host_(std::move(host)),
      model_(new CaptureListModel(this)),
      view_(new CapturedLineView([this](int line) { HandOver(line); },
                                 [this] { CopyHandleOfSelectedLine(); })),
      timer_(new QTimer(this)),
      meter_(std::make_unique<OnlineMeter>(keys::OnlineBill.default_value, false, 0)) {
  setObjectName("frmONLINELIST");
  setWindowTitle(platform::FromUtf8("Vornbook ～連動リスト～"));

  auto* central = new QWidget;
  view_->setParent(central);
  view_->setObjectName("lstCONECTONLINE");
  view_->setModel(model_);
  const char* panel_texts[] = {"", "0 分", "¥0"};
  for (size_t i = 0; i < panels_.size(); ++i) {
    panels_[i] = new QLabel(platform::FromUtf8(panel_texts[i]), central);
    panels_[i]->setObjectName(QStringLiteral("pnlONLINETIME(%1)").arg(i));
    panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panels_[i]->setAlignment(Qt::AlignCenter);
  }
  panels_[0]->setFont(QFont(QStringLiteral("Times New Roman")));
  setCentralWidget(central);
  setMinimumSize(TwipsToPixels(*this, kMinWidthTwips), TwipsToPixels(*this, kMinHeightTwips));

  timer_->setObjectName("timONLIME");
  timer_->setInterval(kTickMs);
  // Connected but not yet running: Open starts the timer and closeEvent stops it.
  connect(timer_, &QTimer::timeout, this, &OnlineListWindow::Tick);
  BuildMenus();
}

OnlineListWindow::~OnlineListWindow() = default;

// Besides the menus this fills option_actions_, one slot for each OnlineOption. An option without
// an action here would leave a null pointer that ShowOptionChecks goes through.
void OnlineListWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(platform::MenuText("ファイル(&F&ﾊ)"));
  file->setObjectName("mnuONLINEFILE");
  connect(AddMenuItem(*file, "mnuONLINEEND", "閉じる(&X&ｻ)"), &QAction::triggered, this, &QWidget::close);

  QMenu* edit = menuBar()->addMenu(platform::MenuText("編集(&E&ｲ)"));
  edit->setObjectName("mnuONLINEEDIT");
  connect(AddMenuItem(*edit, "mnuCLAONLINE", "クリア(&C&ｿ)"), &QAction::triggered, this,
          [this] { model_->Clear(); });

  QMenu* settings = menuBar()->addMenu(platform::MenuText("設定(&S&ﾄ)"));
  settings->setObjectName("mnuONLINESET");
  const auto toggle = [this](QMenu* menu, const char* name, const char* caption, OnlineOption option) {
    QAction* action = AddMenuItem(*menu, name, caption);
    action->setCheckable(true);
    // Qt emits triggered for a user's choice but not for setChecked, so ShowOptionChecks can set
    // the marks without starting another toggle.
    connect(action, &QAction::triggered, this, [this, option] { ToggleOption(option); });
    option_actions_[static_cast<size_t>(option)] = action;
  };
  toggle(settings, "mnuAUTOSAVE", "新規データを自動登録(&S&ﾄ)", OnlineOption::AutoSave);
  toggle(settings, "mnuALLWRITE", "取得状態を詳細ﾃﾞｰﾀへ書き出す(&D&ｼ)", OnlineOption::AutoSaveData);
  toggle(settings, "mnuNEWNOT", "新規データは表示しない(&N&ﾐ)", OnlineOption::ReOnly);
  settings->addSeparator()->setObjectName("mnuVER");
  QMenu* counter = settings->addMenu(platform::MenuText("課金カウンター(&C&ｿ)"));
  counter->setObjectName("mnuCNT");
  connect(AddMenuItem(*counter, "mnuRESET", "リセット(&R&ｽ)"), &QAction::triggered, this,
          &OnlineListWindow::ResetMeter);
  toggle(counter, "mnuNOTBILL", "課金なんか見たくない(&W&ﾃ)", OnlineOption::HideCharge);
  connect(AddMenuItem(*counter, "mnuBILL", "課金額設定(&B&ｺ)..."), &QAction::triggered, this,
          &OnlineListWindow::AskBillPerMinute);
  QMenu* colors = settings->addMenu(platform::MenuText("カラー設定(&L&ﾘ)"));
  colors->setObjectName("mnuONCOLOR");
  connect(AddMenuItem(*colors, "mnuCC(0)", "文字色(&W&ﾃ)..."), &QAction::triggered, this,
          [this] { ChooseListColor(true); });
  connect(AddMenuItem(*colors, "mnuCC(1)", "文字背景色(&B&ｺ)..."), &QAction::triggered, this,
          [this] { ChooseListColor(false); });

  QMenu* help = menuBar()->addMenu(platform::MenuText("ヘルプ(&H&ｸ)"));
  help->setObjectName("mnuHELPONLINE");
  connect(AddMenuItem(*help, "mnuHELPONLINEINDEX", "ヘルプ(&H&ｸ)"), &QAction::triggered, this, [this] {
    if (host_.show_help) host_.show_help(kHelpContext);
  });
}

// Takes the host's counter if there is one, else the steady clock, which does not jump when the
// system time is set. The meter uses differences only, so the starting point is free, but Open,
// Tick and ResetMeter must all read the same counter.
std::int64_t OnlineListWindow::Seconds() const {
  if (host_.seconds) return host_.seconds();
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void OnlineListWindow::Open() {
  // A window already open keeps its captured lines and its running meter; it only comes to the
  // front.
  if (isVisible()) {
    raise();
    return;
  }
  model_->Clear();
  RestorePlacement(*this, state_.settings, keys::OnlineListPlacement,
                   QSize(kFirstWidthTwips, kFirstHeightTwips));
  if (state_.options.TopWindowOn == 1) platform::SetTopmost(*this, true);
  // A new meter instead of a Reset, so that the rate and the hide flag are read again from the
  // settings too.
  meter_ = std::make_unique<OnlineMeter>(state_.settings.Read(keys::OnlineBill),
                                         state_.settings.Read(keys::NotCnt) == 1, Seconds());
  // Has to follow the new meter, because the HideCharge mark is asked of the meter and not of
  // state_.options.
  ShowOptionChecks();
  const auto color = [this](const ledger::TextKey& key) {
    // A stored colour that cannot be parsed gives way to the key's default, and a default that
    // cannot be parsed to 0, which is black.
    return platform::ParseColorValue(state_.settings.Read(key))
        .value_or(platform::ParseColorValue(key.default_utf8).value_or(0));
  };
  back_color_ = color(keys::ConectBackColor);
  fore_color_ = color(keys::ConectForeColor);
  ApplyListColors();
  // The panels are filled before show(), so the window does not open with old readings that stay
  // until the first tick.
  panels_[0]->setText(platform::FromUtf8(MeterClockText(state_.clock.Now())));
  ShowMeter();
  show();
  timer_->start();
}

void OnlineListWindow::closeEvent(QCloseEvent* event) {
  timer_->stop();
  // A minimised window is not saved, so the settings keep the placement they had.
  if (!isMinimized()) SavePlacement(*this, state_.settings, keys::OnlineListPlacement);
  QMainWindow::closeEvent(event);
  // Called last, when the timer has stopped and the placement has been handed to the settings.
  if (host_.closed) host_.closed();
}

void OnlineListWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  PlaceControls();
}

// No layout manages the central widget's children, so the list and the panels are placed by hand
// at each resize.
void OnlineListWindow::PlaceControls() {
  const QWidget* area = centralWidget();
  const auto px = [this](int twips) { return TwipsToPixels(*this, twips); };
  const int width = area->width();
  // At least one pixel high, even when the area is lower than the strip under the list.
  const int list_height = std::max(1, area->height() - px(kBelowListTwips));
  view_->setGeometry(0, 0, width, list_height);
  const int top = list_height + px(kPanelGapTwips);
  const int meter_width = px(kMeterPanelTwips);
  // The clock takes what the two meter panels leave. In an area 8400 twips wide that is 8400 - 2 *
  // 1000 - 70 = 6330, and the last panel ends 70 twips short of the right edge.
  const int clock_width = width - 2 * meter_width - px(kClockPanelSlackTwips);
  // An area of 765 twips would give 765 - 2000 - 70 = -1305. The clock then keeps its last
  // geometry, and the other panels still line up after it, even past the window's edge.
  if (clock_width >= 1) panels_[0]->setGeometry(0, top, clock_width, px(kPanelHeightTwips));
  // QRect::right() is left + width - 1, so one more gives the first pixel after the clock.
  const int meter_left = panels_[0]->geometry().right() + 1;
  panels_[1]->setGeometry(meter_left, top, meter_width, px(kPanelHeightTwips));
  panels_[2]->setGeometry(meter_left + meter_width, top, meter_width, px(kPanelHeightTwips));
}

void OnlineListWindow::Tick() {
  const std::string clock = MeterClockText(state_.clock.Now());
  // Eight characters are the time, hh:mm:ss. Comparing them spares the label a second setText
  // within the same second; a new date comes with a new time, so it is not missed.
  if (panels_[0]->text().left(8) != platform::FromUtf8(clock).left(8)) {
    panels_[0]->setText(platform::FromUtf8(clock));
  }
  meter_->Tick(Seconds());
  ShowMeter();
}

void OnlineListWindow::ShowMeter() {
  panels_[1]->setText(platform::FromUtf8(meter_->MinutesText()));
  panels_[2]->setText(platform::FromUtf8(meter_->ChargeText()));
  SetTextColor(*panels_[1], meter_->MinutesColor());
  SetTextColor(*panels_[2], meter_->ChargeColor());
}

// Three options live in state_.options, which the window shares through AppState; HideCharge lives
// in the meter alone.
bool OnlineListWindow::OptionOn(OnlineOption option) const {
  switch (option) {
    case OnlineOption::AutoSave: return state_.options.AutoSave != 0;
    case OnlineOption::AutoSaveData: return state_.options.AutoSaveData != 0;
    case OnlineOption::ReOnly: return state_.options.ReOnly != 0;
    case OnlineOption::HideCharge: return meter_->HideCharge();
  }
  return false;
}

void OnlineListWindow::ShowOptionChecks() {
  for (OnlineOption option : {OnlineOption::AutoSave, OnlineOption::AutoSaveData,
                              OnlineOption::ReOnly, OnlineOption::HideCharge}) {
    OptionAction(option)->setChecked(OptionOn(option));
  }
}

void OnlineListWindow::ToggleOption(OnlineOption option) {
  // The new value comes from the option in memory and not from the action's mark, which Qt has
  // already flipped when the menu was used and has not when the method is called directly.
  const int on = OptionOn(option) ? 0 : 1;
  switch (option) {
    case OnlineOption::AutoSave:
      state_.options.AutoSave = on;
      state_.settings.Write(keys::AutoSave, on);
      break;
    case OnlineOption::AutoSaveData:
      state_.options.AutoSaveData = on;
      state_.settings.Write(keys::AutoSaveData, on);
      break;
    case OnlineOption::ReOnly:
      state_.options.ReOnly = on;
      state_.settings.Write(keys::ReOnly, on);
      break;
    case OnlineOption::HideCharge:
      meter_->SetHideCharge(on == 1);
      state_.settings.Write(keys::NotCnt, on);
      // Hiding changes the charge's colour, which would otherwise show only at the next tick.
      ShowMeter();
      break;
  }
  ShowOptionChecks();
}

void OnlineListWindow::ResetMeter() {
  meter_->Reset(Seconds());
  ShowMeter();
}

void OnlineListWindow::AskBillPerMinute() {
  // The qualifier is needed: inside the class the bare name finds this method, which takes no
  // arguments.
  if (const std::optional<int> bill = tools::AskBillPerMinute(prompter_, meter_->BillPerMinute())) {
    // The charge so far stands; the new rate counts from the next full minute. With 30 on the
    // meter and the rate changed from 10 to 20, that minute brings it to 50.
    meter_->SetBillPerMinute(*bill);
    state_.settings.Write(keys::OnlineBill, *bill);
  }
}

void OnlineListWindow::ChooseListColor(bool text) {
  // A reference to the member itself, so the assignment below changes what ApplyListColors reads.
  // The settings key has to be picked by the same flag.
  platform::ColorValue& color = text ? fore_color_ : back_color_;
  const std::optional<platform::ColorValue> chosen = prompter_.ChooseColor(color);
  if (!chosen) return;
  color = *chosen;
  state_.settings.Write(text ? keys::ConectForeColor : keys::ConectBackColor,
                        platform::ColorValueText(color));
  ApplyListColors();
}

// Base is the background of an item view and Text its lettering. Both come from the members, which
// must be set before the call.
void OnlineListWindow::ApplyListColors() {
  QPalette palette = view_->palette();
  palette.setColor(QPalette::Base, platform::ToQColor(back_color_, palette));
  palette.setColor(QPalette::Text, platform::ToQColor(fore_color_, palette));
  view_->setPalette(palette);
}

void OnlineListWindow::HandOver(int line) {
  // A line number outside the list, such as -1, is ignored, so the model is not asked for a line
  // it does not hold.
  if (line >= 0 && line < model_->Count()) HandOverLine(host_.lines, model_->Line(line));
}

void OnlineListWindow::CopyHandleOfSelectedLine() {
  const QModelIndex current = view_->currentIndex();
  // With no current line, as in an empty list, the index is invalid and nothing is copied.
  if (current.isValid()) CopyHandleOfLine(host_.lines, model_->Line(current.row()));
}

}  // namespace vorn::tools
