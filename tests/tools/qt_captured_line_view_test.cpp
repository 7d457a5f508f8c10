// The view of captured-entry lines: rows placed by arithmetic, drawn only in sight, chosen by
// mouse and keys as in a list, and following the newest line as the list grows.
#include "tools/qt_captured_line_view.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "capture/capture_line.h"
#include "support/test_support.h"
#include "tools/capture_list_window.h"

namespace vorn::tools {
namespace {

std::string Line(int k) {
  return capture::BuildCaptureLine("", "ID" + std::to_string(k), "h", "1996-05-03", "09:05:00", "PCV OLT");
}

class CapturedLineViewTest : public ::testing::Test {
 protected:
  CapturedLineViewTest() : view([this](int row) { handed.push_back(row); }, [this] { ++copies; }) {
    view.setModel(&model);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.resize(1200, 10 * view.RowHeight() + 2 * view.frameWidth());
    view.show();
  }

  void Fill(int n) {
    for (int k = 0; k < n; ++k) model.Append(Line(k));
    QCoreApplication::processEvents();  // the view follows the newest line
  }
  int RowAt(int y) { return view.indexAt(QPoint(5, y)).row(); }
  QPoint CentreOf(int row) { return view.visualRect(model.index(row)).center(); }

  CaptureListModel model;
  std::vector<int> handed;
  int copies = 0;
  CapturedLineView view;
};

TEST_F(CapturedLineViewTest, RowsStandInOrderAndTheNewestStaysInSight) {
  Fill(1000);
  const int h = view.RowHeight();
  EXPECT_EQ(view.verticalScrollBar()->value(), 990);  // the last ten rows fill the view
  EXPECT_EQ(RowAt(0), 990);
  EXPECT_EQ(RowAt(9 * h + h / 2), 999);
  EXPECT_EQ(RowAt(10 * h + 1), -1);  // below the last row
  EXPECT_EQ(view.visualRect(model.index(995)).top(), 5 * h);
  view.scrollTo(model.index(3));
  EXPECT_EQ(RowAt(0), 3);
  view.scrollTo(model.index(5));  // already in sight: nothing moves
  EXPECT_EQ(RowAt(0), 3);
  view.scrollTo(model.index(100), QAbstractItemView::PositionAtBottom);
  EXPECT_EQ(RowAt(9 * h), 100);
}

TEST_F(CapturedLineViewTest, MouseAndKeysChooseRowsAsInAList) {
  Fill(30);
  view.scrollToTop();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, CentreOf(2));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, CentreOf(4));
  EXPECT_EQ(view.selectionModel()->selectedRows().size(), 3);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, CentreOf(7));
  EXPECT_EQ(view.selectionModel()->selectedRows().size(), 4);

  QTest::keyClick(&view, Qt::Key_Down);
  EXPECT_EQ(view.currentIndex().row(), 8);
  QTest::keyClick(&view, Qt::Key_PageDown);
  EXPECT_EQ(view.currentIndex().row(), 18);
  QTest::keyClick(&view, Qt::Key_End);
  EXPECT_EQ(view.currentIndex().row(), 29);
  EXPECT_EQ(RowAt(9 * view.RowHeight()), 29);  // the current row is brought into sight
  QTest::keyClick(&view, Qt::Key_Home);
  EXPECT_EQ(view.currentIndex().row(), 0);
  EXPECT_EQ(RowAt(0), 0);

  // The right button copies and leaves the selection; a double click hands the row over.
  QTest::mouseClick(view.viewport(), Qt::RightButton, {}, CentreOf(5));
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(view.currentIndex().row(), 0);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, CentreOf(6));
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, CentreOf(6));
  EXPECT_EQ(handed, std::vector<int>{6});
}

TEST_F(CapturedLineViewTest, RemovedRowsAndAClearedListLeaveNoRowsBehind) {
  Fill(50);
  model.RemoveWhere([](int k) { return k >= 5; });
  QCoreApplication::processEvents();
  EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(RowAt(4 * view.RowHeight()), 4);
  EXPECT_EQ(RowAt(5 * view.RowHeight()), -1);
  model.Clear();
  EXPECT_EQ(RowAt(0), -1);
}

}  // namespace
}  // namespace vorn::tools
