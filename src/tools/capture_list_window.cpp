/*
 * Shows the captured lines in a window and carries out the list's menu commands. New and changed
 * lines go straight into the model's store, while the views know only its first shown_ lines until
 * ShowChanges tells them of the rest. That happens at once, or from a timer while the window is
 * disabled, so Count may run ahead of rowCount. Each change to the rows the views know must be
 * announced by the matching model signal, and the count panel follows those signals. Registering
 * and deleting first turn the selection into one flag per line.
 */
#include "tools/capture_list_window.h"

#include <algorithm>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>

#include "capture/capture_state.h"
#include "ledger/settings_keys.h"
#include "platform/qt_menu.h"
#include "platform/qt_text.h"
#include "platform/qt_window_geometry.h"
#include "text/byte_text.h"
#include "tools/capture_settings_dialog.h"
#include "tools/qt_captured_line_view.h"
#include "tools/qt_window_placement.h"

namespace vorn::tools {
namespace {

using platform::AddMenuItem;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

constexpr int kHelpContext = 36000;
// Sizes are in twips, 1440 to the inch: at 96 dpi 15 twips make a pixel, so 2000 is about 133
// pixels.
constexpr int kMinHeightTwips = 2000;
constexpr int kMinWidthTwips = 765;
// Until a size is saved: a whole line of the list and a dozen of them.
constexpr int kFirstWidthTwips = 8400;
constexpr int kFirstHeightTwips = 4200;
constexpr int kCountPanelTwips = 800;
// A batch of new lines a few times a second: each batch costs the view a pass of its own.
constexpr int kBatchMs = 200;

}  // namespace

int CaptureListModel::rowCount(const QModelIndex& parent) const {
  // Answers shown_ and not Count(), because a view must not meet a row before beginInsertRows has
  // announced it.
  return parent.isValid() ? 0 : shown_;
}

QModelIndex CaptureListModel::index(int row, int column, const QModelIndex& parent) const {
  if (parent.isValid() || column != 0 || row < 0 || row >= shown_) return {};
  return createIndex(row, 0);
}

QVariant CaptureListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= shown_) return {};
  // Converted only when a view asks for the row, so appending to a long list costs no conversion.
  return platform::FromCp932(lines_.Line(index.row()));
}

void CaptureListModel::ShowChanges() {
  // Changes go out before the insertion. The range lies wholly within the rows already shown, and
  // the empty range 0 to -1 fails this test.
  if (changed_from_ <= changed_to_) {
    emit dataChanged(index(changed_from_), index(changed_to_), {Qt::DisplayRole});
    changed_from_ = 0;
    changed_to_ = -1;
  }
  if (lines_.Count() <= shown_) return;
  // The last row is inclusive: with 100 rows shown and 130 lines stored, rows 100 to 129 are
  // inserted. shown_ may move only between the begin and end calls.
  beginInsertRows(QModelIndex(), shown_, lines_.Count() - 1);
  shown_ = lines_.Count();
  endInsertRows();
}

void CaptureListModel::QueueShow() {
  if (!batched_) return ShowChanges();
  // One waiting timer serves all the lines that arrive before it fires.
  if (show_queued_) return;
  show_queued_ = true;
  // The model is the timer's context, so the call is dropped if the model is destroyed first. If
  // batching has ended meanwhile, ShowChanges simply finds nothing left to tell.
  QTimer::singleShot(kBatchMs, this, [this] {
    show_queued_ = false;
    ShowChanges();
  });
}

void CaptureListModel::SetBatched(bool on) {
  batched_ = on;
  if (!on) ShowChanges();
}

void CaptureListModel::Append(std::string_view line) {
  lines_.Append(line);
  QueueShow();
}

void CaptureListModel::Replace(int k, std::string line) {
  lines_.Replace(k, std::move(line));
  // A line not yet shown needs no signal: its new text is read once its row is inserted.
  if (k >= shown_) return;
  // Changes are kept as one covering range: rows 5, 2 and 9 give 2 to 9, so a single signal also
  // refreshes the unchanged rows between them.
  if (changed_from_ > changed_to_) {
    changed_from_ = changed_to_ = k;
  } else {
    changed_from_ = std::min(changed_from_, k);
    changed_to_ = std::max(changed_to_, k);
  }
  QueueShow();
}

void CaptureListModel::RemoveFirst() {
  if (lines_.Count() == 0) return;
  // Waiting changes go out first, since the removal shifts every row number by one and would leave
  // the range pointing at the wrong rows. It also makes sure that row 0 is known to the views.
  ShowChanges();
  beginRemoveRows(QModelIndex(), 0, 0);
  lines_.RemoveFirst();
  --shown_;
  endRemoveRows();
}

void CaptureListModel::RemoveLast() {
  if (lines_.Count() == 0) return;
  if (lines_.Count() > shown_) {
    lines_.RemoveLast();  // not yet shown
    return;
  }
  // Here every line is shown, so this sends only waiting changes; the range could otherwise still
  // include the row about to go.
  ShowChanges();
  const int k = lines_.Count() - 1;
  beginRemoveRows(QModelIndex(), k, k);
  lines_.RemoveLast();
  --shown_;
  endRemoveRows();
}

void CaptureListModel::Clear() {
  // A reset replaces any waiting signals, so the changed range is emptied too; a timer still
  // running then finds nothing to show.
  beginResetModel();
  lines_.Clear();
  shown_ = 0;
  changed_from_ = 0;
  changed_to_ = -1;
  endResetModel();
}

// One pass that rebuilds the list, rather than one removal (and rescan) per line.
void CaptureListModel::RemoveWhere(const std::function<bool(int)>& remove) {
  // Own copies, because the texts must outlive lines_.Clear(). `remove` is asked about every line
  // by its old number before anything goes.
  std::vector<std::string> kept;
  kept.reserve(static_cast<size_t>(lines_.Count()));
  for (int k = 0; k < lines_.Count(); ++k) {
    if (!remove(k)) kept.emplace_back(lines_.Line(k));
  }
  beginResetModel();
  lines_.Clear();
  for (const auto& line : kept) lines_.Append(line);
  // The reset makes the views read everything anew, so lines still waiting for a batch count as
  // shown as well.
  shown_ = lines_.Count();
  changed_from_ = 0;
  changed_to_ = -1;
  endResetModel();
}

CaptureListWindow::CaptureListWindow(AppState& state, platform::Prompter& prompter,
                                     platform::UiHooks& ui, CaptureListHost host, QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      prompter_(prompter),
      ui_(ui),
      host_(std::move(host)),
      model_(new CaptureListModel(this)),
      view_(new CapturedLineView([this](int line) { HandOver(line); },
                                 [this] { CopyHandleOfSelectedLine(); })),
      count_(new QLabel),
      caption_(new QLabel) {
  setObjectName("frmCONECTLIST");
  setWindowTitle(platform::FromUtf8("Vornbook ～取込リスト～"));

  for (QLabel* panel : {count_, caption_}) {
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  }
  count_->setObjectName("pnlCOCNT");
  count_->setAlignment(Qt::AlignCenter);
  count_->setFixedWidth(TwipsToPixels(*this, kCountPanelTwips));
  caption_->setObjectName("labTERMNAME");

  view_->setObjectName("lstCONECT");
  view_->setModel(model_);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);

  auto* central = new QWidget;
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* panels = new QHBoxLayout;
  panels->setSpacing(0);
  panels->addWidget(count_);
  panels->addWidget(caption_, 1);
  column->addLayout(panels);
  column->addWidget(view_, 1);
  setCentralWidget(central);
  setMinimumSize(TwipsToPixels(*this, kMinWidthTwips), TwipsToPixels(*this, kMinHeightTwips));

  BuildMenus();
  // The panel is refreshed only by these signals, so during a batched read it moves on with each
  // batch, not with each line. The direct call below sets the first value.
  connect(model_, &QAbstractItemModel::rowsInserted, this, &CaptureListWindow::UpdateCount);
  connect(model_, &QAbstractItemModel::rowsRemoved, this, &CaptureListWindow::UpdateCount);
  connect(model_, &QAbstractItemModel::modelReset, this, &CaptureListWindow::UpdateCount);
  UpdateCount();
}

void CaptureListWindow::BuildMenus() {
  QMenu* data_menu = menuBar()->addMenu(platform::MenuText("データ処理(&D&ｼ)"));
  data_menu->setObjectName("mnuDATA");
  QMenu* reg = data_menu->addMenu(platform::MenuText("登録(&S&ﾄ)"));
  reg->setObjectName("mnuCLISTREG");
  const char* captions[] = {"全データ(&S&ﾄ)", "未登録データ(&M&ﾓ)", "選択データ(&C&ｿ)"};
  // The position of a caption is its RegisterMode value: 0 all, 1 unregistered, 2 selected. Both
  // orders must change together.
  for (int i = 0; i < 3; ++i) {
    QAction* item = AddMenuItem(*reg, ("mnuLSAVE(" + std::to_string(i) + ")").c_str(), captions[i]);
    connect(item, &QAction::triggered, this, [this, i] { RegisterLines(static_cast<RegisterMode>(i)); });
  }
  connect(AddMenuItem(*data_menu, "mnuSAVESET", "設定(&E&ｲ)..."), &QAction::triggered, this,
          &CaptureListWindow::OpenSettings);
  data_menu->addSeparator()->setObjectName("mnuCOLISTVER");
  delete_action_ = AddMenuItem(*data_menu, "mnuCHG", "削除(&R&ｽ)");
  connect(delete_action_, &QAction::triggered, this, &CaptureListWindow::DeleteSelectedLines);
  data_menu->addSeparator()->setObjectName("mnuVERSD");
  AddMenuItem(*data_menu, "mnuLISTCLA", "クリア(&C&ｿ)")->setEnabled(false);

  QMenu* help = menuBar()->addMenu(platform::MenuText("ヘルプ(&H&ｸ)"));
  help->setObjectName("mnuHELP");
  connect(AddMenuItem(*help, "mnuCONECTHELP", "ヘルプ(&H&ｸ)"), &QAction::triggered, this, [this] {
    if (host_.show_help) host_.show_help(kHelpContext);
  });
}

std::optional<QRect> CaptureListWindow::AreaBoxesLeaveUncovered() const {
  return platform::CurrentRowArea(*view_);
}

void CaptureListWindow::BringToFront() {
  raise();
  activateWindow();
  platform::TakeNextBox(*this);
}

void CaptureListWindow::Open(bool idpick_read) {
  // The detail texts of an ID PICK list pair with its lines by position: no line may go,
  // also when the list was already open for another file.
  if (idpick_read) delete_action_->setEnabled(false);
  // Only this branch can enable the delete command again, so a log read into a window still open
  // after an ID PICK read leaves it disabled.
  if (!state_.flags.CaptureListOpen) {
    RestorePlacement(*this, state_.settings, ledger::keys::LogListPlacement,
                     QSize(kFirstWidthTwips, kFirstHeightTwips));
    if (state_.options.TopWindowOn == 1) platform::SetTopmost(*this, true);
    delete_action_->setEnabled(!idpick_read);
  }
  show();
}

void CaptureListWindow::changeEvent(QEvent* event) {
  // The new state already holds when this event arrives. Enabling ends the batching, which shows
  // the remaining lines before the user can work with the list.
  if (event->type() == QEvent::EnabledChange) model_->SetBatched(!isEnabled());
  QMainWindow::changeEvent(event);
}

void CaptureListWindow::closeEvent(QCloseEvent* event) {
  // The memos belong to the lines by position and are dropped with the window.
  state_.capture.PickMemos.clear();
  state_.capture.PickCount = 0;
  // A maximized or minimized window does not overwrite the saved normal placement.
  if (windowState() == Qt::WindowNoState) {
    SavePlacement(*this, state_.settings, ledger::keys::LogListPlacement);
  }
  QMainWindow::closeEvent(event);
}

void CaptureListWindow::SetSourceCaption(const std::string& caption) {
  source_caption_ = caption;
  caption_->setText(platform::FromUtf8(caption));
}

std::optional<int> CaptureListWindow::SelectedLine() const {
  const QModelIndex current = view_->currentIndex();
  // The current row can stay current after it is deselected, so both are checked.
  if (!current.isValid() || !view_->selectionModel()->isSelected(current)) return std::nullopt;
  return current.row();
}

void CaptureListWindow::ClearMark(int line) {
  if (line < 0 || line >= model_->Count()) return;
  // Only the text from column 4 on is kept, behind three blanks. It is built as a string of its
  // own before Replace touches the stored line.
  model_->Replace(line, "   " + std::string(text::ColumnsFrom(model_->Line(line), 4)));
}

void CaptureListWindow::UpdateCount() { count_->setText(QString::number(model_->Count())); }

// One flag per line, taken from the selection's ranges at once.
std::vector<bool> CaptureListWindow::SelectedFlags() const {
  // Sized by Count(), which is never below the shown rows, so each selected row fits and lines not
  // yet shown stay unselected. Of six lines, ranges 1 to 2 and 4 to 4 set flags 1, 2 and 4.
  std::vector<bool> selected(static_cast<size_t>(model_->Count()), false);
  for (const QItemSelectionRange& range : view_->selectionModel()->selection()) {
    for (int k = range.top(); k <= range.bottom(); ++k) selected[static_cast<size_t>(k)] = true;
  }
  return selected;
}

void CaptureListWindow::RegisterLines(RegisterMode mode) {
  // Stand in when the host supplies no windows or meter, so the run needs no null checks. Both
  // live until the run returns, as it holds only references.
  NoRunWindows no_windows;
  RunWindows& windows = host_.run_windows ? *host_.run_windows : no_windows;
  std::unique_ptr<ProgressMeter> meter =
      host_.make_meter ? host_.make_meter() : std::make_unique<NoProgressMeter>();
  // Fixed before the run, so is_selected answers by the selection at the start, whatever happens
  // to the view's selection later.
  const std::vector<bool> selected = SelectedFlags();
  RegistrationRun run{state_.ledger,
                      *model_,
                      state_.capture.PickMemos,
                      source_caption_,
                      state_.options.rules,
                      state_.options.TopWindowOn == 1,
                      prompter_,
                      state_.clock,
                      ui_,
                      *meter,
                      windows,
                      [&selected](int k) { return selected[static_cast<size_t>(k)]; },
                      {}};
  register_captured(mode, run);
}

void CaptureListWindow::DeleteSelectedLines() {
  if (prompter_.Message("選択されているデータをリストより削除します。", Icon::Information,
                        Buttons::OkCancel) != Answer::Ok) {
    return;
  }
  platform::BusyScope busy(ui_);
  // The flags match the line numbers RemoveWhere passes, because the list is not altered between
  // the two calls.
  const std::vector<bool> selected = SelectedFlags();
  model_->RemoveWhere([&selected](int k) { return selected[static_cast<size_t>(k)]; });
}

void CaptureListWindow::OpenSettings() {
  CaptureSettingsDialog dialog(state_.settings, state_.options.rules, ShowsIdPickList(),
                               state_.options.TopWindowOn, host_.show_help, this);
  dialog.exec();
}

void CaptureListWindow::HandOver(int line) {
  if (line >= 0 && line < model_->Count()) HandOverLine(host_.lines, model_->Line(line));
}

void CaptureListWindow::CopyHandleOfSelectedLine() {
  const QModelIndex current = view_->currentIndex();
  // Goes by the current row even if it is not selected, unlike SelectedLine.
  if (current.isValid()) CopyHandleOfLine(host_.lines, model_->Line(current.row()));
}

}  // namespace vorn::tools
