// The ledger list window. A grid over a model of the listed rows, the band of toolbar buttons, the
// kind panel with its drop-down and the option buttons of the cell commands, the status panel and
// the menus. The rules live in DataList.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "lists/data_list.h"
#include "lists/data_list_settings.h"
#include "platform/prompter.h"
#include "platform/qt_box_placement.h"

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QRadioButton;
class QTableView;
class QToolButton;

namespace vorn::lists {

class DataListModel;

// What the list window needs of the program around it. The dialogs that are not part of the
// program yet stay empty.
struct DataListHost {
  // The main window's ID (column 2), handle (3) or memo (4) field (cp932).
  std::function<void(int column, const std::string& text)> to_main_window;
  std::function<void(int context)> show_help;
  std::function<void()> open_print;
  std::function<void()> open_export;
  std::function<void()> open_plus_word;
};

class DataListWindow final : public QMainWindow,
                             public DataListSurface,
                             public platform::BoxAvoidingWindow {
  Q_OBJECT

 public:
  DataListWindow(DataListEnv env, DataListHost host, QWidget* parent = nullptr);
  ~DataListWindow() override;

  // Reads the placement, colours, font size and column widths, goes on top when TopWindowOn
  // is 1 and shows the window with nothing listed; an open window only comes to the front.
  void Open();

  DataList& rules() { return rules_; }
  QTableView& grid() { return *grid_; }
  DataListModel& model() { return *model_; }
  QListWidget& drop_down() { return *drop_down_; }
  QAction* Item(const char* name) const;

  // DataListSurface
  void ShowRows(ListRows rows) override;
  const ListRows& Rows() const override;
  int CurrentRow() const override;
  int CurrentColumn() const override;
  std::string KindPanel() const override;
  void SetKindPanel(std::string_view text) override;
  void SetStatusPanel(std::string_view text) override;
  bool LineBreakTicked() const override;

  // BoxAvoidingWindow: the questions of the list are about its current row.
  std::optional<QRect> AreaBoxesLeaveUncovered() const override;

  // The font size item k and the two colour items.
  void ChooseFontSize(int choice);
  // Widens every column that is narrower than its longest text in the grid's font.
  void FitColumnsToFont();
  void ChooseTextColor();
  void ChooseBackColor();
  // A double-click on a cell: the command of the selected option button.
  void RunSelectedOption();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildBand();
  void BuildMenus();
  QAction* AddItem(QMenu* menu, const char* name, const char* caption,
                   std::function<void()> command);
  void ShowDropDown();
  void HideDropDown();
  void ApplyFontSize(int choice);
  void ApplyColors();
  void SetColumnWidths(const ColumnWidths& widths);
  ColumnWidths CurrentColumnWidths() const;

  DataListEnv env_;
  DataListHost host_;
  DataListModel* model_;
  QTableView* grid_;
  QLabel* kind_panel_;      // what is listed
  QListWidget* drop_down_;  // "全件" and the group symbols
  QLabel* status_panel_;
  QCheckBox* line_break_;   // "改行"
  std::array<QRadioButton*, kCellCommandCount> options_{};  // in CellCommand order
  std::array<QAction*, kFontPresetCount> font_items_{};
  platform::ColorValue text_color_ = 0;
  platform::ColorValue back_color_ = 0;
  DataList rules_;
};

}  // namespace vorn::lists
