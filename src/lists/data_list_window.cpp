/*
 * Builds the list window in code and connects its controls to rules_, which does the listing and
 * the cell commands with this window as its surface. The constructor makes the widgets and menus
 * once; Open reloads the settings and clears the contents whenever a hidden window is shown, and
 * closeEvent saves placement and column widths. Widths are twips in the settings and pixels in the
 * grid, converted on the way in and out. Double click, Enter, menus and band buttons all end in a
 * call on rules_.
 */
#include "lists/data_list_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "ledger/record_selection.h"
#include "ledger/settings_keys.h"
#include "lists/keyword_search_dialog.h"
#include "lists/qt_data_list_model.h"
#include "platform/color_value.h"
#include "platform/qt_color.h"
#include "platform/qt_fonts.h"
#include "platform/qt_menu.h"
#include "platform/qt_text.h"
#include "platform/qt_window_geometry.h"
#include "tools/qt_window_placement.h"

namespace vorn::lists {
namespace {

namespace keys = ledger::keys;
using platform::FromUtf8;

constexpr int kHelpContext = 73000;
constexpr int kBandTwips = 600;
constexpr int kMinHeightTwips = 1170;
// Until a size is saved: every column and some twenty rows.
constexpr int kFirstWidthTwips = 11000;
constexpr int kFirstHeightTwips = 6000;
// One more than the last group number, because item 0, "全件", stands before the groups. The row in
// the drop-down is thus the number handed to choose_list_item.
constexpr int kDropDownItems = ledger::kListLastGroup + 1;

// A caption's position is its CellCommand value, so reordering one without the other would put the
// wrong words on a button.
constexpr std::array<const char*, kCellCommandCount> kOptionCaptions{
    "ｺﾋﾟｰ", "｢TO｣ｺﾋﾟｰ", "｢,｣ｺﾋﾟｰ", "送出", "＋送出", "ﾒｲﾝｳｲﾝﾄﾞｳ"};
constexpr std::array<const char*, kFontPresetCount> kFontItems{"大きい", "まあまあ", "小さい"};

// A stored text that does not parse gives way to the key's default. value_or evaluates its
// argument in either case, so a key passed here needs a default that parses.
platform::ColorValue ReadColor(const ledger::Settings& settings, const ledger::TextKey& key) {
  return platform::ParseColorValue(settings.Read(key))
      .value_or(*platform::ParseColorValue(key.default_utf8));
}

}  // namespace

// rules_ takes its functions from host_, not from the moved-from parameter host. That works
// because members are initialised in the order of their declaration and rules_ is declared last.
DataListWindow::DataListWindow(DataListEnv env, DataListHost host, QWidget* parent)
    : QMainWindow(parent),
      env_(env),
      host_(std::move(host)),
      model_(new DataListModel(this)),
      grid_(new QTableView),
      kind_panel_(new QLabel),
      drop_down_(nullptr),
      status_panel_(new QLabel),
      line_break_(new QCheckBox(FromUtf8("改行"))),
      rules_(env,
             *this,
             {[this] {
                // Made anew for each search and gone when exec returns, so nothing typed in it is
                // held by this window.
                KeywordSearchDialog dialog(env_.state, env_.prompter, env_.ui, this);
                dialog.exec();
              },
              host_.open_print, host_.open_export, host_.open_plus_word, host_.to_main_window}) {
  setObjectName("frmDATALIST");
  setWindowTitle(FromUtf8("Vornbook ～データリスト～"));

  grid_->setObjectName("grdDATALIST");
  grid_->setModel(model_);
  // Double click and Enter belong to the cell commands here, so no cell editor may open on them.
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->hide();
  // Saved widths may be as narrow as 1 twip.
  grid_->horizontalHeader()->setMinimumSectionSize(0);
  grid_->setWordWrap(false);
  // Mouse presses in a scroll area arrive at its viewport but key presses at the view itself, so
  // the filter goes on both.
  grid_->viewport()->installEventFilter(this);
  grid_->installEventFilter(this);
  connect(grid_, &QTableView::doubleClicked, this, [this] { RunSelectedOption(); });

  status_panel_->setObjectName("pnlDATAWINDOW");
  status_panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);

  auto* central = new QWidget;
  central->installEventFilter(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(BuildBand());
  // The stretch of 1 gives the grid all the height that the band and the status panel do not need.
  column->addWidget(grid_, 1);
  column->addWidget(status_panel_);
  setCentralWidget(central);

  // Over the grid, under the kind panel; shown by "▼" only.
  drop_down_ = new QListWidget(central);
  drop_down_->setObjectName("lstDATALIST");
  for (int k = 0; k < kDropDownItems; ++k) drop_down_->addItem(FromUtf8(ListItemText(k)));
  drop_down_->hide();
  drop_down_->installEventFilter(this);
  connect(drop_down_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    HideDropDown();
    rules_.choose_list_item(drop_down_->row(item));
  });

  // Fills font_items_, which ApplyFontSize dereferences, so it has to come before the first Open.
  BuildMenus();
  setMinimumHeight(tools::TwipsToPixels(*this, kMinHeightTwips));
}

DataListWindow::~DataListWindow() = default;

QWidget* DataListWindow::BuildBand() {
  auto* band = new QWidget;
  band->setFixedHeight(tools::TwipsToPixels(*this, kBandTwips));
  band->installEventFilter(this);
  auto* row = new QHBoxLayout(band);
  row->setContentsMargins(2, 0, 2, 0);

  // The position of a picture is also the number given to run_list_command: 0 searches, 1 prints,
  // 2 writes a text file. The file menu uses the same three numbers.
  const std::array<QString, 3> pictures{QStringLiteral(":/icons/search.svg"),
                                        QStringLiteral(":/icons/list_print.svg"),
                                        QStringLiteral(":/icons/list_export.svg")};
  // Where 600 twips make 40 pixels, as at 96 dots per inch, a button is 36 pixels square and its
  // icon 27.
  const int button_size = tools::TwipsToPixels(*this, kBandTwips) - 4;
  for (int k = 0; k < 3; ++k) {
    auto* button = new QToolButton(band);
    button->setObjectName(QStringLiteral("cmdDATALIST(%1)").arg(k));
    button->setIcon(QIcon(pictures[static_cast<size_t>(k)]));
    button->setFixedSize(button_size, button_size);
    button->setIconSize(QSize(button_size, button_size) * 3 / 4);
    connect(button, &QToolButton::clicked, this, [this, k] {
      // The event filter is not installed on the buttons, so a click on one has to hide the
      // drop-down itself.
      HideDropDown();
      rules_.run_list_command(k);
    });
    row->addWidget(button);
  }

  kind_panel_->setObjectName("pnlDATALIST");
  kind_panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  kind_panel_->setAlignment(Qt::AlignCenter);
  kind_panel_->setMinimumWidth(tools::TwipsToPixels(*this, 700));
  kind_panel_->installEventFilter(this);
  auto* open_list = new QToolButton(band);
  open_list->setObjectName("cmdLISTGNL");
  open_list->setText(FromUtf8("▼"));
  connect(open_list, &QToolButton::clicked, this, &DataListWindow::ShowDropDown);
  auto* kind = new QHBoxLayout;
  kind->setSpacing(0);
  kind->addWidget(kind_panel_);
  kind->addWidget(open_list);
  row->addLayout(kind);

  auto* option_grid = new QGridLayout;
  option_grid->setVerticalSpacing(0);
  for (int k = 0; k < kCellCommandCount; ++k) {
    auto* option = new QRadioButton(FromUtf8(kOptionCaptions[static_cast<size_t>(k)]), band);
    option->setObjectName(QStringLiteral("optDATALIST(%1)").arg(k));
    // Three to a row: option 4 lands in row 1, column 1.
    option_grid->addWidget(option, k / 3, k % 3);
    options_[static_cast<size_t>(k)] = option;
  }
  // Radio buttons with the same parent exclude each other, so once one is checked there is one
  // checked from then on, and RunSelectedOption finds a command.
  options_[0]->setChecked(true);
  row->addLayout(option_grid);

  line_break_->setObjectName("chkDATALIST");
  line_break_->setChecked(true);
  connect(line_break_, &QCheckBox::clicked, this, &DataListWindow::HideDropDown);
  row->addWidget(line_break_);
  row->addStretch();
  return band;
}

QAction* DataListWindow::AddItem(QMenu* menu, const char* name, const char* caption,
                                 std::function<void()> command) {
  QAction* action = platform::AddMenuItem(*menu, name, caption);
  // With the window as the connection's context, a command that captured this cannot run after the
  // window is destroyed.
  connect(action, &QAction::triggered, this, std::move(command));
  return action;
}

// Searches the window's children at every depth by object name; a name that no action carries
// gives null.
QAction* DataListWindow::Item(const char* name) const { return findChild<QAction*>(name); }

void DataListWindow::BuildMenus() {
  const auto add_menu = [this](const char* name, const char* caption) {
    QMenu* menu = menuBar()->addMenu(platform::MenuText(caption));
    menu->setObjectName(name);
    // A press on the menu bar does not pass through eventFilter, so the opening menu hides the
    // drop-down.
    connect(menu, &QMenu::aboutToShow, this, &DataListWindow::HideDropDown);
    return menu;
  };

  QMenu* file = add_menu("mnuLISTFILE", "ﾌｧｲﾙ(&F&ﾊ)");
  QMenu* show = file->addMenu(platform::MenuText("表示(&D&ｼ)"));
  show->setObjectName("mnuLISTSHOW");
  AddItem(show, "mnuLISTALL", "全データ(&A&ﾁ)", [this] { rules_.list_all(); });
  QMenu* groups = show->addMenu(platform::MenuText("グループデータ(&G&ｷ)"));
  groups->setObjectName("mnuLISTGROUP");
  for (int g = ledger::kListFirstGroup; g <= ledger::kListLastGroup; ++g) {
    // The index in the name is one below the group number: a g of 1 gives "mnuLISTGP(0)".
    const std::string name = "mnuLISTGP(" + std::to_string(g - 1) + ")";
    const std::string caption(ListItemText(g));
    AddItem(groups, name.c_str(), caption.c_str(), [this, g] { rules_.list_group(g); });
  }
  file->addSeparator();
  AddItem(file, "mnuLISTSEARCH", "部分一致検索(&S&ﾄ)...", [this] { rules_.run_list_command(0); });
  file->addSeparator();
  AddItem(file, "mnuLISTPRINT", "印刷(&P&ｾ)...", [this] { rules_.run_list_command(1); });
  AddItem(file, "mnuLISTTEXT", "テキストファイル出力(&T&ｶ)...", [this] { rules_.run_list_command(2); });
  file->addSeparator();
  AddItem(file, "mnuLISTCLOSE", "閉じる(&X&ｻ)", [this] { close(); });

  QMenu* edit = add_menu("mnuLISTEDIT", "編集(&E&ｲ)");
  // Binds the command to the item, so a menu item runs its own command whichever option button is
  // checked.
  const auto cell = [this](CellCommand c) { return [this, c] { rules_.RunCellCommand(c); }; };
  AddItem(edit, "mnuLISTCOPY", "コピー(&C&ｿ)", cell(CellCommand::Copy));
  AddItem(edit, "mnuLISTTOCOPY", "｢TO:｣｢SUB:｣つきコピー(&T&ｶ)", cell(CellCommand::ToSubCopy));
  AddItem(edit, "mnuLISTCOMMA", "｢,｣つきコピー(&M&ﾓ)", cell(CellCommand::CommaCopy));
  edit->addSeparator();
  AddItem(edit, "mnuLISTSEND", "通信ソフトへ送出(&G&ｷ)", cell(CellCommand::Send));
  AddItem(edit, "mnuLISTPLUS", "付加文字つき送出(&R&ｽ)", cell(CellCommand::SendWithPlusWord));
  edit->addSeparator();
  AddItem(edit, "mnuLISTMAIN", "メインウインドウに表示する(&M&ﾓ)", cell(CellCommand::ToMainWindow));
  edit->addSeparator();
  AddItem(edit, "mnuLISTDEL", "選択データを１列丸ごと削除(&D&ｼ)", [this] { rules_.DeleteSelectedRecord(); });

  QMenu* settings = add_menu("mnuLISTSET", "設定(&S&ﾄ)");
  AddItem(settings, "mnuLISTPLUSSET", "「＋送出」文字列設定(&P&ｾ)...", [this] { rules_.open_plus_word(); });
  QMenu* sizes = settings->addMenu(platform::MenuText("フォントサイズ(&F&ﾊ)"));
  sizes->setObjectName("mnuLISTFONT");
  for (int k = 0; k < kFontPresetCount; ++k) {
    const std::string name = "mnuLISTFONTSIZE(" + std::to_string(k) + ")";
    QAction* item = AddItem(sizes, name.c_str(), kFontItems[static_cast<size_t>(k)],
                            [this, k] { ChooseFontSize(k); });
    // A checkable action flips its own tick when triggered. ApplyFontSize then sets the ticks of
    // all the sizes, so choosing the size already in use leaves it ticked.
    item->setCheckable(true);
    font_items_[static_cast<size_t>(k)] = item;
  }
  QMenu* colors = settings->addMenu(platform::MenuText("カラー設定(&C&ｿ)"));
  colors->setObjectName("mnuLISTCOLOR");
  AddItem(colors, "mnuLISTFORE", "文字色(&W&ﾃ)...", [this] { ChooseTextColor(); });
  AddItem(colors, "mnuLISTBACK", "文字背景色(&B&ｺ)...", [this] { ChooseBackColor(); });

  QMenu* help = add_menu("mnuLISTHELPMENU", "ﾍﾙﾌﾟ(&H&ｸ)");
  AddItem(help, "mnuLISTHELP", "ﾍﾙﾌﾟ(&H&ｸ)", [this] {
    // Calling an empty std::function throws, so without show_help the item does nothing.
    if (host_.show_help) host_.show_help(kHelpContext);
  });
}

// Each opening starts afresh, as a new window would; an open window comes to the front.
void DataListWindow::Open() {
  // On this path no setting is read, so the listing, colours and column widths stay as they are on
  // the screen.
  if (isVisible()) {
    raise();
    activateWindow();
    return;
  }
  if (env_.state.options.TopWindowOn == 1) platform::SetTopmost(*this, true);
  const ledger::Settings& settings = env_.state.settings;
  tools::RestorePlacement(*this, settings, keys::DataListPlacement,
                          QSize(kFirstWidthTwips, kFirstHeightTwips));
  text_color_ = ReadColor(settings, keys::DataListForeColor);
  back_color_ = ReadColor(settings, keys::DataListBackColor);
  ApplyColors();
  // The order counts: first the font, then the saved widths, then FitColumnsToFont, which measures
  // in the grid's font. A saved width of 1 twip is therefore widened before the window is shown.
  ApplyFontSize(FontChoiceOf(settings.Read(keys::DataListFontSize)));
  SetColumnWidths(ReadColumnWidths(settings));
  FitColumnsToFont();
  options_[0]->setChecked(true);
  line_break_->setChecked(true);
  kind_panel_->clear();
  status_panel_->clear();
  HideDropDown();
  ShowRows({});
  // Comes after the clearing above, so whatever it writes to the panels or the grid stays.
  rules_.Open();
  show();
}

// Placement and widths go into one batch and one write. A minimised window saves neither, and the
// earlier values stay in the settings. The widths are those now in the grid, whether dragged,
// preset or widened by FitColumnsToFont; a width of 0 twips is stored as 1.
void DataListWindow::closeEvent(QCloseEvent* event) {
  if (!isMinimized()) {
    ledger::SettingsBatch batch = tools::PlacementBatch(*this, keys::DataListPlacement);
    const ColumnWidths widths = StoredColumnWidths(CurrentColumnWidths());
    for (int n = 0; n < kListColumns; ++n) batch.Set(ColumnWidthKey(n), widths[static_cast<size_t>(n)]);
    env_.state.settings.Write(batch);
  }
  QMainWindow::closeEvent(event);
}

void DataListWindow::ShowRows(ListRows rows) {
  // Read before the move below, after which rows no longer holds the listing.
  const bool listed = !rows.empty();
  model_->SetRows(std::move(rows));
  grid_->setCurrentIndex(model_->index(0, listed ? kIdColumn : 0));
  // The keys go on from the listing: the arrows move in it, Enter runs the cell command.
  if (listed) grid_->setFocus(Qt::OtherFocusReason);
}

const ListRows& DataListWindow::Rows() const { return model_->Rows(); }

// Counts from 1, so that 0 can mean no current cell: grid row 4 is reported as 5.
int DataListWindow::CurrentRow() const {
  const QModelIndex current = grid_->currentIndex();
  return current.isValid() ? current.row() + 1 : 0;
}

// Counts from 0, and 0 is also the answer without a current cell; only CurrentRow tells the two
// apart.
int DataListWindow::CurrentColumn() const {
  const QModelIndex current = grid_->currentIndex();
  return current.isValid() ? current.column() : 0;
}

std::string DataListWindow::KindPanel() const { return kind_panel_->text().toStdString(); }

void DataListWindow::SetKindPanel(std::string_view text) { kind_panel_->setText(FromUtf8(text)); }

void DataListWindow::SetStatusPanel(std::string_view text) { status_panel_->setText(FromUtf8(text)); }

bool DataListWindow::LineBreakTicked() const { return line_break_->isChecked(); }

std::optional<QRect> DataListWindow::AreaBoxesLeaveUncovered() const {
  return platform::CurrentRowArea(*grid_);
}

void DataListWindow::RunSelectedOption() {
  for (int k = 0; k < kCellCommandCount; ++k) {
    if (options_[static_cast<size_t>(k)]->isChecked()) {
      rules_.RunCellCommand(static_cast<CellCommand>(k));
      return;
    }
  }
}

// The place is worked out at each opening, because the panel moves with the layout. The drop-down
// is a child of the central widget, hence the mapping to its coordinates. The height has room for
// every item: rows of 16 pixels and a frame of 1 give 16 times the item count plus 2. raise puts
// it above the grid, and the focus brings Enter and Esc to eventFilter.
void DataListWindow::ShowDropDown() {
  const QPoint under_panel = kind_panel_->mapTo(centralWidget(), QPoint(0, kind_panel_->height()));
  drop_down_->setGeometry(under_panel.x(), under_panel.y(), kind_panel_->width() * 2,
                          drop_down_->sizeHintForRow(0) * kDropDownItems + 2 * drop_down_->frameWidth());
  drop_down_->raise();
  drop_down_->show();
  drop_down_->setFocus();
}

void DataListWindow::HideDropDown() { drop_down_->hide(); }

// A press on the grid, the band, the panel or the background hides the drop-down; in the
// drop-down, Enter chooses the current item and Esc closes it, as in any drop-down list.
// Enter on a cell of the grid runs the selected cell command, as a double click does.
bool DataListWindow::eventFilter(QObject* watched, QEvent* event) {
  // The press is watched, not consumed: it goes on to its widget, so one click both hides the
  // drop-down and selects a cell.
  if (event->type() == QEvent::MouseButtonPress && watched != drop_down_) HideDropDown();
  if (event->type() == QEvent::KeyPress && watched == grid_) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      RunSelectedOption();
      // Returning true ends the event here, so the grid does not handle Enter as well.
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress && watched == drop_down_) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
      HideDropDown();
      return true;
    }
    // Without a current item the row is -1; the key then passes on to the list widget and no
    // negative number reaches choose_list_item.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && drop_down_->currentRow() >= 0) {
      HideDropDown();
      rules_.choose_list_item(drop_down_->currentRow());
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// The preset's widths replace those the user dragged, and columns too narrow for the font are
// widened again. Only the choice is written now; the widths reach the settings in closeEvent.
void DataListWindow::ChooseFontSize(int choice) {
  ApplyFontSize(choice);
  SetColumnWidths(FontPresetOf(choice).widths);
  FitColumnsToFont();
  env_.state.settings.Write(keys::DataListFontSize, choice);
}

// Callers pass 0, 1 or 2. Another value would still get preset 2 from FontPresetOf, but none of
// the menu items would be ticked.
void DataListWindow::ApplyFontSize(int choice) {
  // Fields are shown as stored, padding and all: their columns line up only in this font.
  const QFont font = platform::FixedColumnFont(FontPresetOf(choice).points);
  grid_->setFont(font);
  // The hidden vertical header still sets the height of the rows: a font 15 pixels high gives rows
  // of 19.
  grid_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
  for (int k = 0; k < kFontPresetCount; ++k) font_items_[static_cast<size_t>(k)]->setChecked(k == choice);
}

void DataListWindow::ChooseTextColor() {
  // With no colour chosen nothing changes. A chosen one is kept in text_color_, where the next
  // dialog starts, and stored as text for ReadColor to parse at the next opening.
  if (const auto chosen = env_.prompter.ChooseColor(text_color_)) {
    text_color_ = *chosen;
    ApplyColors();
    env_.state.settings.Write(keys::DataListForeColor, platform::ColorValueText(*chosen));
  }
}

void DataListWindow::ChooseBackColor() {
  if (const auto chosen = env_.prompter.ChooseColor(back_color_)) {
    back_color_ = *chosen;
    ApplyColors();
    env_.state.settings.Write(keys::DataListBackColor, platform::ColorValueText(*chosen));
  }
}

void DataListWindow::ApplyColors() {
  // Starting from the grid's own palette keeps the other roles, the selection colours among them.
  QPalette palette = grid_->palette();
  palette.setColor(QPalette::Text, platform::ToQColor(text_color_, palette));
  palette.setColor(QPalette::Base, platform::ToQColor(back_color_, palette));
  grid_->setPalette(palette);
}

void DataListWindow::SetColumnWidths(const ColumnWidths& widths) {
  for (int n = 0; n < kListColumns; ++n) {
    // In twips a width keeps its physical size across resolutions: 2550 twips are 170 pixels at 96
    // dots per inch and 255 at 144.
    grid_->setColumnWidth(n, tools::TwipsToPixels(*this, widths[static_cast<size_t>(n)]));
  }
}

// A column at least as wide as its longest text in the grid's font, with the cell's margins.
void DataListWindow::FitColumnsToFont() {
  const QFontMetrics metrics(grid_->font());
  const int margins = 2 * grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 4;
  for (int n = 0; n < kListColumns; ++n) {
    // As many zeros as the column has bytes stand for its longest text, since the font gives each
    // byte the same width. Ten bytes at 8 pixels with margins of 8 need 88: a column of 60 becomes
    // 88, one of 100 stays.
    const int needed = metrics.horizontalAdvance(QString(kColumnBytes[static_cast<size_t>(n)], '0')) + margins;
    if (grid_->columnWidth(n) < needed) grid_->setColumnWidth(n, needed);
  }
}

ColumnWidths DataListWindow::CurrentColumnWidths() const {
  ColumnWidths widths{};
  for (int n = 0; n < kListColumns; ++n) {
    // The grid holds whole pixels, so a width may come back slightly different: 39 pixels at 96
    // dots per inch are 585 twips, where preset 0 has 590.
    widths[static_cast<size_t>(n)] = tools::PixelsToTwips(*this, grid_->columnWidth(n));
  }
  return widths;
}

}  // namespace vorn::lists
