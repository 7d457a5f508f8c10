/*
 * Drives the real Qt list window and checks that its buttons, menus, keys and mouse reach the list
 * rules, and that fonts, colours, widths and placement follow the settings. The prompter,
 * clipboard and desktop are doubles, while calls to the main window and to help are gathered as
 * text in handed. Ledger, options and settings are prepared before Make, which opens the window
 * and reads them. Answers are queued, and steps for a modal dialog scheduled, before the click or
 * menu item that needs them, because that call does not return until the dialog is closed.
 */
#include "lists/data_list_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "data_list_test_support.h"
#include "ledger/record_selection.h"
#include "lists/qt_data_list_model.h"
#include "platform/color_value.h"
#include "platform/qt_color.h"
#include "platform/qt_fonts.h"
#include "platform/qt_prompter.h"
#include "support/qt_window_checks.h"
#include "tools/qt_window_placement.h"

namespace vorn::lists {
namespace {

using ledger::Rec;
using platform::Answer;
using testing::Sjis;

namespace keys = ledger::keys;

// The window is the last member and so the first to be destroyed, before the host, state and
// prompter it was given.
class DataListWindowTest : public ::testing::Test, protected ListFixture {
 protected:
  DataListWindowTest() {
    // Tests start from an ordinary window; the one about staying on top sets the option itself
    // before Make.
    state.options.TopWindowOn = 0;
    host.to_main_window = [this](int column, const std::string& text) {
      handed.push_back(std::to_string(column) + " " + text);
    };
    host.show_help = [this](int context) { handed.push_back("help " + std::to_string(context)); };
  }

  // A second call builds a new window from the current settings and options and then destroys the
  // old one, so pointers and references to controls of the earlier window must not be used
  // afterwards.
  DataListWindow& Make() {
    window = std::make_unique<DataListWindow>(
        DataListEnv{state, prompter, platform::NoUiHooks(), clipboard, desktop}, host);
    window->Open();
    return *window;
  }
  template <typename T>
  T* Child(const char* name) {
    // Gives null when the name or the type does not fit, and the callers use the result unchecked.
    return window->findChild<T*>(name);
  }
  void Click(const char* name) { QTest::mouseClick(Child<QAbstractButton>(name), Qt::LeftButton); }
  void Trigger(const char* name) { window->Item(name)->trigger(); }
  QRect CellRect(int row, int column) {
    // Rows count from 1 as in the list rules, while the model counts from 0: row 2 is model index
    // 1.
    return window->grid().visualRect(window->model().index(row - 1, column));
  }
  void ClickCell(int row, int column) {
    // The click goes to the viewport, because visualRect gives its coordinates and the view takes
    // its mouse events there.
    QTest::mouseClick(window->grid().viewport(), Qt::LeftButton, {}, CellRect(row, column).center());
  }
  void DoubleClickCell(int row, int column) {
    // The plain click first makes the cell current, so the option then runs on this cell.
    ClickCell(row, column);
    QTest::mouseDClick(window->grid().viewport(), Qt::LeftButton, {}, CellRect(row, column).center());
  }
  QString Shown(int row, int column) {
    return window->model().index(row - 1, column).data().toString();
  }
  // Lists every record in registration order through the menu.
  void ListAll() {
    prompter.QueueAnswers({Answer::No});
    Trigger("mnuLISTALL");
  }
  // Runs `step` on the modal dialog as soon as it is shown.
  static void WhenModal(std::function<void(QWidget&)> step) {
    // The timer fires once an event loop runs, which is that of the dialog opened after this call.
    // The step is captured by value because the parameter is gone by then. If no modal dialog is
    // up, the step is skipped, and the checks that follow have to show it.
    QTimer::singleShot(0, [step] {
      if (QWidget* modal = QApplication::activeModalWidget()) step(*modal);
    });
  }

  DataListHost host;
  std::vector<std::string> handed;
  std::unique_ptr<DataListWindow> window;
};

TEST_F(DataListWindowTest, OpensWithItsControlsAndNothingListed) {
  Load({Rec("A")});
  // A kind left over from an earlier window; opening must reset it, as the new grid is empty.
  state.list.ListKind = 3;
  Make();
  EXPECT_EQ(window->windowTitle(), "Vornbook ～データリスト～");
  EXPECT_EQ(state.list.ListKind, ledger::kListNothing);
  QHeaderView* header = window->grid().horizontalHeader();
  QStringList captions;
  for (int n = 0; n < kListColumns; ++n) {
    captions << window->model().headerData(n, Qt::Horizontal, Qt::DisplayRole).toString();
  }
  EXPECT_EQ(captions, (QStringList{"", "Gp", "ＩＤ", "ハンドル", "メモ", "DATE"}));
  EXPECT_TRUE(header->isVisible());
  EXPECT_EQ(window->model().rowCount(), 1);  // the one empty row
  EXPECT_EQ(window->CurrentRow(), 1);
  EXPECT_EQ(window->CurrentColumn(), 0);
  const char* options[] = {"ｺﾋﾟｰ", "｢TO｣ｺﾋﾟｰ", "｢,｣ｺﾋﾟｰ", "送出", "＋送出", "ﾒｲﾝｳｲﾝﾄﾞｳ"};
  for (int k = 0; k < 6; ++k) {
    auto* option = Child<QRadioButton>(("optDATALIST(" + std::to_string(k) + ")").c_str());
    EXPECT_EQ(option->text(), options[k]);
    EXPECT_EQ(option->isChecked(), k == 0);
  }
  EXPECT_EQ(Child<QCheckBox>("chkDATALIST")->text(), "改行");
  EXPECT_TRUE(Child<QCheckBox>("chkDATALIST")->isChecked());
  EXPECT_FALSE(window->drop_down().isVisible());
  // All records plus nine groups. An item's position is its group number, with 0 for everything,
  // so item 9 is the last group.
  EXPECT_EQ(window->drop_down().count(), 10);
  EXPECT_EQ(window->drop_down().item(0)->text(), "全件");
  EXPECT_EQ(window->drop_down().item(9)->text(), "▲");
}

TEST_F(DataListWindowTest, MenusWithTheirSeparators) {
  Make();
  // Separators become "-", so one comparison covers both the items and the places of the dividing
  // lines.
  const auto texts = [](QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
  };
  QList<QAction*> menus = window->menuBar()->actions();
  ASSERT_EQ(menus.size(), 4);
  EXPECT_EQ(menus[0]->text(), "ﾌｧｲﾙ(&Fﾊ)");
  EXPECT_EQ(texts(menus[0]->menu()),
            (QStringList{"表示(&Dｼ)", "-", "部分一致検索(&Sﾄ)...", "-", "印刷(&Pｾ)...",
                         "テキストファイル出力(&Tｶ)...", "-", "閉じる(&Xｻ)"}));
  EXPECT_EQ(texts(menus[0]->menu()->actions()[0]->menu()), (QStringList{"全データ(&Aﾁ)", "グループデータ(&Gｷ)"}));
  EXPECT_EQ(texts(menus[1]->menu()),
            (QStringList{"コピー(&Cｿ)", "｢TO:｣｢SUB:｣つきコピー(&Tｶ)", "｢,｣つきコピー(&Mﾓ)", "-",
                         "通信ソフトへ送出(&Gｷ)", "付加文字つき送出(&Rｽ)", "-",
                         "メインウインドウに表示する(&Mﾓ)", "-", "選択データを１列丸ごと削除(&Dｼ)"}));
  EXPECT_EQ(texts(menus[2]->menu()),
            (QStringList{"「＋送出」文字列設定(&Pｾ)...", "フォントサイズ(&Fﾊ)", "カラー設定(&Cｿ)"}));
  EXPECT_EQ(texts(Child<QMenu>("mnuLISTGROUP")),
            (QStringList{"☆", "★", "○", "●", "◎", "◇", "◆", "△", "▲"}));
  EXPECT_EQ(texts(Child<QMenu>("mnuLISTFONT")), (QStringList{"大きい", "まあまあ", "小さい"}));
  EXPECT_EQ(texts(menus[3]->menu()), QStringList{"ﾍﾙﾌﾟ(&Hｸ)"});
  Trigger("mnuLISTHELP");
  EXPECT_EQ(handed, std::vector<std::string>{"help 73000"});
}

TEST_F(DataListWindowTest, TheDropDownListsItsItemAndHidesAgain) {
  Load({Rec("A", "", "", "1"), Rec("B"), Rec("C", "", "", "1")});
  Make();
  Click("cmdLISTGNL");
  ASSERT_TRUE(window->drop_down().isVisible());
  QListWidget& list = window->drop_down();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
  EXPECT_FALSE(list.isVisible());
  EXPECT_EQ(Child<QLabel>("pnlDATALIST")->text(), "☆");
  EXPECT_EQ(window->model().rowCount(), 2);
  EXPECT_EQ(Shown(2, kIdColumn), "C");  // the padding at the end is not shown
  // The number counts rows of the listing: C is the third record of the ledger but the second of
  // its group.
  EXPECT_EQ(Shown(2, 0), "2");
  EXPECT_EQ(Shown(2, 1), "☆");

  // Ways to leave the list without choosing: a cell, another control, the panel or a menu. The
  // menu is only signalled as about to show, so no popup has to be closed again.
  for (const auto& hide : std::vector<std::function<void()>>{
           [&] { ClickCell(1, 2); },
           [&] { Click("chkDATALIST"); },
           [&] { QTest::mouseClick(Child<QLabel>("pnlDATALIST"), Qt::LeftButton); },
           [&] { emit window->menuBar()->actions()[1]->menu()->aboutToShow(); }}) {
    Click("cmdLISTGNL");
    ASSERT_TRUE(list.isVisible());
    hide();
    EXPECT_FALSE(list.isVisible());
  }
}

TEST_F(DataListWindowTest, TheDropDownAnswersEnterAndEsc) {
  Load({Rec("A", "", "", "1"), Rec("B"), Rec("C", "", "", "1")});
  Make();
  QListWidget& list = window->drop_down();
  Click("cmdLISTGNL");
  ASSERT_TRUE(list.isVisible());
  // Esc hides the list without choosing, so the panel stays empty and no question comes up.
  QTest::keyClick(&list, Qt::Key_Escape);
  EXPECT_FALSE(list.isVisible());
  EXPECT_EQ(Child<QLabel>("pnlDATALIST")->text(), "");
  EXPECT_TRUE(prompter.MessageTexts().empty());

  Click("cmdLISTGNL");
  // Home goes to item 0 whatever was current before, and Down then reaches item 1, the group with
  // two records. Moving alone lists nothing; Return does.
  QTest::keyClick(&list, Qt::Key_Home);
  QTest::keyClick(&list, Qt::Key_Down);
  QTest::keyClick(&list, Qt::Key_Return);
  EXPECT_FALSE(list.isVisible());
  EXPECT_EQ(Child<QLabel>("pnlDATALIST")->text(), "☆");
  EXPECT_EQ(window->model().rowCount(), 2);
}

TEST_F(DataListWindowTest, PrintExportAndDeleteNeedSomethingListed) {
  Load({Rec("A")});
  Make();
  Click("cmdDATALIST(1)");
  Click("cmdDATALIST(2)");
  Trigger("mnuLISTDEL");
  EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>(3, "データが表示されていません。"));
}

TEST_F(DataListWindowTest, DoubleClickRunsTheSelectedOption) {
  Load({Rec("PCA0+001", "たろう", "memo")});
  desktop.SetCaptions({"Quolan"});
  Make();
  ListAll();
  DoubleClickCell(1, kHandleColumn);
  EXPECT_EQ(clipboard.Text(), "たろう\r\n");
  EXPECT_EQ(clipboard.link(), "vornbook|frmDATALIST!txtDATALIST");
  EXPECT_EQ(state.list.DataListText, Sjis("たろう"));
  EXPECT_EQ(Child<QLabel>("pnlDATAWINDOW")->text(), "たろう");

  // The option's number decides what the double click does: 0 copies, 3 sends and 5 hands the cell
  // to the main window.
  Click("optDATALIST(3)");
  Click("chkDATALIST");  // no Enter
  DoubleClickCell(1, kIdColumn);
  EXPECT_EQ(desktop.typed, (std::vector<std::string>{"P", "C", "A", "0", "{+}", "0", "0", "1"}));

  Click("optDATALIST(5)");
  DoubleClickCell(1, kMemoColumn);
  EXPECT_EQ(handed, std::vector<std::string>{"4 memo"});
}

// The keys go on from a listing: the grid has the focus on row 1's ID, the arrows move and
// Enter runs the selected option as a double click does.
TEST_F(DataListWindowTest, AListingGivesTheGridTheFocusOnItsFirstIdAndEnterRunsTheOption) {
  Load({Rec("A1", "han"), Rec("B2", "other")});
  Make();
  // Qt reports a focus widget only for an active window; without this, focusWidget could be null
  // in the key presses below.
  testing::Activate(*window);
  ListAll();
  EXPECT_EQ(QApplication::focusWidget(), &window->grid());
  EXPECT_EQ(window->CurrentRow(), 1);
  EXPECT_EQ(window->CurrentColumn(), kIdColumn);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(clipboard.Text(), "A1\r\n");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  // The keypad's Enter has a key code of its own, apart from Return, and must run the option as
  // well.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(clipboard.Text(), "other\r\n");
  EXPECT_EQ(Child<QLabel>("pnlDATAWINDOW")->text(), "other");
}

// The question about a row stands beside that row, not over it.
TEST_F(DataListWindowTest, BoxesLeaveTheCurrentRowInSight) {
  std::vector<ledger::IdRecord> records;
  for (int i = 1; i <= 12; ++i) records.push_back(Rec("PCA0000" + std::to_string(i % 10)));
  Load(records);
  Make();
  window->resize(600, 420);
  testing::Activate(*window);
  ListAll();
  // Model index 7 is row 8, well down the grid, with rows above and below it.
  window->grid().setCurrentIndex(window->model().index(7, kIdColumn));
  const std::optional<QRect> row = window->AreaBoxesLeaveUncovered();
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->top(), window->grid().viewport()->mapToGlobal(CellRect(8, kIdColumn).topLeft()).y());
  EXPECT_EQ(row->height(), CellRect(8, kIdColumn).height());

  // The scripted prompter shows no box, so the real one is needed to test where a box is placed.
  platform::QtPrompter boxes;
  QRect box;
  // Runs while the question is open: it notes the frame and then rejects the box, without which
  // AskYesNo would not return.
  QTimer::singleShot(50, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      box = modal->frameGeometry();
      qobject_cast<QDialog*>(modal)->reject();
    }
  });
  boxes.AskYesNo("表示リストの 8 列目データを、データファイルから削除します。\nよろしいですか？");
  // An empty rectangle intersects nothing, so without this check the next one would also pass when
  // no box was ever seen.
  ASSERT_FALSE(box.isEmpty());
  EXPECT_FALSE(box.intersects(*row));
  EXPECT_TRUE(window->frameGeometry().intersects(box));  // still over the list
}

TEST_F(DataListWindowTest, TheEditMenuWorksOnTheCurrentCell) {
  Load({Rec("A1", "han"), Rec("B2", "other")});
  Make();
  ListAll();
  ClickCell(2, kIdColumn);
  Trigger("mnuLISTTOCOPY");
  EXPECT_EQ(clipboard.Text(), "TO:B2\r\nSUB:");
  Trigger("mnuLISTCOMMA");
  EXPECT_EQ(clipboard.Text(), ",B2\r\n");
  Trigger("mnuLISTMAIN");
  EXPECT_EQ(handed, std::vector<std::string>{"2 B2"});

  // Removes the sort question, so that the first recorded message below is the one about deleting.
  prompter.Clear();
  prompter.QueueAnswers({Answer::Yes});
  Trigger("mnuLISTDEL");
  EXPECT_EQ(prompter.MessageTexts().front(),
            "表示リストの 2 列目データを、データファイルから削除します。\nよろしいですか？");
  ASSERT_EQ(state.ledger.RecordCount(), 1);
  EXPECT_EQ(state.ledger.Record(1).TrimmedId(), "A1");
  EXPECT_EQ(window->model().rowCount(), 2);  // the grid keeps the listing
}

TEST_F(DataListWindowTest, TheSearchButtonListsTheHitsOfTheKeywordDialog) {
  Load({Rec("A", "Taro"), Rec("B", "taro"), Rec("C", "Taro2")});
  Make();
  prompter.QueueAnswers({Answer::Ok});
  WhenModal([](QWidget& dialog) {
    // The search tells upper from lower case: Taro and Taro2 are found and taro is not, which
    // makes the two hits in the question. The Ok queued above agrees to list them.
    dialog.findChild<QLineEdit*>("txtKENLIST")->setText("Taro");
    QTest::mouseClick(dialog.findChild<QPushButton*>("cmdKENLIST(0)"), Qt::LeftButton);
  });
  Click("cmdDATALIST(0)");
  EXPECT_EQ(prompter.MessageTexts(),
            std::vector<std::string>{"「Taro」が含まれているデータは 2 件です。\nリストアップしますか？"});
  EXPECT_EQ(window->model().rowCount(), 2);
  EXPECT_EQ(Shown(2, kIdColumn).trimmed(), "C");
  EXPECT_EQ(state.list.ListKind, ledger::kListHandleHits);
  EXPECT_EQ(state.list.SearchHitCount, 0);
  EXPECT_EQ(Child<QLabel>("pnlDATALIST")->text(), "検索");

  // The second button of the dialog cancels. Kind and rows must stay those of the first search.
  WhenModal([](QWidget& dialog) {
    QTest::mouseClick(dialog.findChild<QPushButton*>("cmdKENLIST(1)"), Qt::LeftButton);
  });
  Trigger("mnuLISTSEARCH");
  EXPECT_EQ(state.list.ListKind, ledger::kListHandleHits);  // cancelled: the hits stay listed
  EXPECT_EQ(window->model().rowCount(), 2);
}

TEST_F(DataListWindowTest, WidthsAndPlacementAreReadAtOpenAndWrittenAtClose) {
  state.settings.Write(keys::DataListFontSize, 2);
  Make();
  // Widths in twips, turned into pixels for this window. They apply here because no widths have
  // been saved yet, even with font setting 2.
  const ColumnWidths preset0{590, 320, 1100, 2550, 3250, 2450};
  for (int n = 0; n < kListColumns; ++n) {
    EXPECT_EQ(window->grid().columnWidth(n), tools::TwipsToPixels(*window, preset0[static_cast<size_t>(n)]));
  }
  EXPECT_DOUBLE_EQ(window->grid().font().pointSizeF(), 7.6);
  EXPECT_TRUE(window->Item("mnuLISTFONTSIZE(2)")->isChecked());

  // A column drawn shut has width 0 but is saved as 1.
  window->grid().setColumnWidth(3, 0);
  window->resize(tools::TwipsToPixels(*window, 9000), tools::TwipsToPixels(*window, 4500));
  window->close();
  EXPECT_EQ(state.settings.Read(keys::DataListCol3), 1);
  // Twips are rounded to pixels and back. At 96 dots per inch a pixel is 1440 / 96 = 15 twips,
  // hence the tolerance.
  EXPECT_NEAR(state.settings.Read(keys::DataListCol2), 1100, 15);  // through whole pixels
  EXPECT_NEAR(state.settings.Read(keys::DataListWidth), 9000, 15);
  EXPECT_NEAR(state.settings.Read(keys::DataListHeight), 4500, 15);

  // The first window was closed above, so its widths and size are in the settings before this one
  // reads them.
  Make();  // the saved widths now
  EXPECT_EQ(window->grid().columnWidth(2), tools::TwipsToPixels(*window, 1100));
  EXPECT_NEAR(window->width(), tools::TwipsToPixels(*window, 9000), 1);
}

TEST_F(DataListWindowTest, AMinimisedWindowWritesNothing) {
  Make();
  window->showMinimized();
  // Closing would normally save the widths, but here the setting must still read as it does when
  // nothing was written.
  window->close();
  EXPECT_EQ(state.settings.Read(keys::DataListCol0), -1500);
}

TEST_F(DataListWindowTest, FontSizeItemsSetTheFontTheWidthsAndTheSetting) {
  Make();
  // One menu item changes the font, the column widths, the check mark and the stored setting at
  // once, without waiting for the window to close.
  Trigger("mnuLISTFONTSIZE(1)");
  EXPECT_DOUBLE_EQ(window->grid().font().pointSizeF(), 9.75);
  // Cells are shown as stored: their padding lines up only in the fixed-column font.
  EXPECT_EQ(QFontInfo(window->grid().font()).family(),
            QFontInfo(platform::FixedColumnFont(9.75)).family());
  EXPECT_EQ(window->grid().columnWidth(4), tools::TwipsToPixels(*window, 2650));
  EXPECT_TRUE(window->Item("mnuLISTFONTSIZE(1)")->isChecked());
  EXPECT_FALSE(window->Item("mnuLISTFONTSIZE(0)")->isChecked());
  EXPECT_EQ(state.settings.Read(keys::DataListFontSize), 1);
}

// At every font each column takes its longest text, and no padding makes a text look cut.
TEST_F(DataListWindowTest, ColumnsFitTheirLongestTextAtEveryFont) {
  Load({Rec("PCA00001", "たろう", "会議室で会った人", "1", "2026-12-20 16:51:01")});
  Make();
  ListAll();
  for (int choice = 0; choice < kFontPresetCount; ++choice) {
    window->ChooseFontSize(choice);
    const QFontMetrics metrics(window->grid().font());
    for (int column = 0; column < kListColumns; ++column) {
      // A column of n bytes is measured as n digits, because in the fixed-column font a digit
      // takes the width of one byte. The column must be wider than that, not just equal.
      const QString longest(kColumnBytes[static_cast<size_t>(column)], '0');
      EXPECT_GT(window->grid().columnWidth(column), metrics.horizontalAdvance(longest))
          << choice << " " << column;
    }
    EXPECT_GT(window->grid().columnWidth(kDateColumn), metrics.horizontalAdvance(Shown(1, kDateColumn)));
  }
  EXPECT_EQ(Shown(1, kMemoColumn), "会議室で会った人");
  EXPECT_EQ(Shown(1, kHandleColumn), "たろう");
}

TEST_F(DataListWindowTest, ColoursFromTheDialogAndCancelKeepsThem) {
  state.settings.Write(keys::DataListBackColor, "255");  // red
  Make();
  const auto color = [&](QPalette::ColorRole role) { return window->grid().palette().color(role); };
  EXPECT_EQ(color(QPalette::Base), QColor(255, 0, 0));
  // Colours are stored as decimal text with red in the lowest byte: 255 is red, and blue is 255 *
  // 65536 = 16711680.
  prompter.Queue(platform::ColorValue{platform::Rgb(0, 0, 255)});
  Trigger("mnuLISTFORE");
  EXPECT_EQ(color(QPalette::Text), QColor(0, 0, 255));
  EXPECT_EQ(state.settings.Read(keys::DataListForeColor), "16711680");
  EXPECT_EQ(prompter.boxes().back().kind, platform::RecordedBox::Kind::Color);

  // An empty answer stands for a cancelled colour dialog; neither the grid nor the setting may
  // change.
  prompter.Queue(std::monostate{});
  Trigger("mnuLISTBACK");
  EXPECT_EQ(color(QPalette::Base), QColor(255, 0, 0));
  EXPECT_EQ(state.settings.Read(keys::DataListBackColor), "255");
}

TEST_F(DataListWindowTest, TopmostWithTopWindowOn) {
  state.options.TopWindowOn = 1;
  Make();
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // The option is read when a window is made, so a new window is needed to see the change.
  state.options.TopWindowOn = 0;
  Make();
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(DataListWindowTest, KeepsItsMinimumHeight) {
  Make();
  // In twips again: at 96 dots per inch this comes to 1170 / 15 = 78 pixels.
  EXPECT_EQ(window->minimumHeight(), tools::TwipsToPixels(*window, 1170));
}

}  // namespace
}  // namespace vorn::lists
