/*
 * Drives the help viewer through QtHelp against a small set of pages written to a temporary
 * folder, then checks the pages built into the program. The Show calls create or reuse one viewer
 * window, whose current page, shown text, keyword list and buttons are read back after each step.
 * Pages are found by name: a context number N opens context-N.html, and the keyword list comes
 * from the links in keywords.html. Missing pages must give a message in the viewer rather than an
 * empty window.
 */
#include "platform/help_viewer_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/qt_resources.h"
#include "support/qt_window_checks.h"
#include "support/test_support.h"

namespace vorn::platform {
namespace {

class HelpViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteBytes(dir_ / "index.html", "<html><body><h1>目次</h1></body></html>");
    testing::WriteBytes(dir_ / "context-70000.html", "<html><body>リストウインドウ</body></html>");
    // The second link has a tag inside its text, which must not reach the keyword, and the third
    // names a page that is not written, so the list may hold links without a target.
    testing::WriteBytes(dir_ / "keywords.html",
                        "<ul><li><a href=\"index.html\">目次</a></li>\n"
                        "<li><a href=\"context-70000.html\">リスト <b>ウインドウ</b></a></li>\n"
                        "<li><a href=\"gone.html\">消えたページ</a></li></ul>");
  }
  QString Root() const { return QString::fromStdString(dir_.path().string()); }

  testing::TempDir dir_;
};

TEST_F(HelpViewerTest, KeywordsAreTheLinksOfTheIndexPage) {
  const auto keywords = ParseHelpKeywords(QString::fromUtf8(testing::ReadBytes(dir_ / "keywords.html")));
  // A fatal check, because the lines below index into the list.
  ASSERT_EQ(keywords.size(), 3u);
  EXPECT_EQ(keywords[1].keyword, QStringLiteral("リスト ウインドウ"));
  EXPECT_EQ(keywords[1].page, QStringLiteral("context-70000.html"));
}

TEST_F(HelpViewerTest, QtHelpOpensContentsContextsAndTheKeywordIndex) {
  QtHelp help(Root());
  help.ShowContents();
  ASSERT_NE(help.viewer(), nullptr);
  EXPECT_EQ(help.viewer()->CurrentPage(), QStringLiteral("index.html"));
  EXPECT_TRUE(help.viewer()->ShownText().contains(QStringLiteral("目次")));

  help.ShowContext(70000);
  EXPECT_EQ(help.viewer()->CurrentPage(), QStringLiteral("context-70000.html"));
  EXPECT_TRUE(help.viewer()->ShownText().contains(QStringLiteral("リストウインドウ")));

  help.ShowKeywordSearch("リスト");
  EXPECT_EQ(help.viewer()->SearchField()->text(), QStringLiteral("リスト"));
  QListWidget* list = help.viewer()->KeywordList();
  // The search text filters the list by hiding rows, so row numbers stay those of the index page:
  // "リスト" hides row 0 and makes row 1, the first match, the current one.
  EXPECT_TRUE(list->item(0)->isHidden());
  EXPECT_FALSE(list->item(1)->isHidden());
  EXPECT_EQ(list->currentRow(), 1);
  // Emitting the signal stands for Enter in the search field without needing keyboard focus; it
  // must open the page of the current row.
  emit help.viewer()->SearchField()->returnPressed();
  EXPECT_EQ(help.viewer()->CurrentPage(), QStringLiteral("context-70000.html"));

  help.Close();
  EXPECT_FALSE(help.viewer()->isVisible());
}

TEST_F(HelpViewerTest, BackAndContentsButtons) {
  QtHelp help(Root());
  help.ShowContents();
  HelpViewerWindow& viewer = *help.viewer();
  auto* back = viewer.findChild<QPushButton*>("helpBack");
  auto* contents = viewer.findChild<QPushButton*>("helpContents");
  ASSERT_NE(back, nullptr);
  ASSERT_NE(contents, nullptr);
  // The first page shown has nothing before it, so there is no way back until a second page is
  // opened.
  EXPECT_FALSE(back->isEnabled());
  help.ShowContext(70000);
  EXPECT_TRUE(back->isEnabled());
  back->click();
  EXPECT_EQ(viewer.CurrentPage(), QStringLiteral("index.html"));
  help.ShowContext(70000);
  contents->click();
  EXPECT_EQ(viewer.CurrentPage(), QStringLiteral("index.html"));
}

// Esc closes the viewer from any of its parts, as it closes a dialog.
TEST_F(HelpViewerTest, EscClosesTheViewer) {
  QtHelp help(Root());
  for (const bool keyword_index : {false, true}) {
    // The two ways in leave the focus on different parts of the viewer, and the loop also shows
    // that a viewer closed by Esc can be opened again by the same QtHelp.
    keyword_index ? help.ShowKeywordSearch("") : help.ShowContents();
    testing::Activate(*help.viewer());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The key goes to the focused widget, not to the window, so a child that swallowed Esc would
    // fail the test.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(help.viewer()->isVisible()) << keyword_index;
  }
}

// Placed partly below the screen (as a window manager may centre it over a low dialog), the
// viewer moves up into it; one larger than the screen is made to fit.
TEST_F(HelpViewerTest, TheViewerStaysInsideTheScreen) {
  QtHelp help(Root());
  help.ShowContents();
  HelpViewerWindow& viewer = *help.viewer();
  const QRect area = viewer.screen()->availableGeometry();
  // The frame starts about 100 pixels above the lower edge and would hang over it. The check
  // follows at once, with no turn of the event loop, so the correction has to happen during the
  // move itself.
  viewer.move(area.left() + 10, area.bottom() - 100);
  EXPECT_TRUE(area.contains(viewer.frameGeometry())) << viewer.frameGeometry().y();
  viewer.resize(area.width() + 200, area.height() + 200);
  EXPECT_TRUE(area.contains(viewer.frameGeometry()));
}

TEST_F(HelpViewerTest, AMissingPageSaysSo) {
  QtHelp help(Root());
  help.ShowHelpOnHelp();
  EXPECT_TRUE(help.viewer()->ShownText().contains(QStringLiteral("ヘルプのページ「helponhelp.html」が見つかりません。")));
  help.ShowContext(12345);
  EXPECT_TRUE(help.viewer()->ShownText().contains(QStringLiteral("context-12345.html")));
}

TEST_F(HelpViewerTest, AMissingKeywordIndexSaysSo) {
  // SetUp wrote this page; without it the list stays empty and the text names the file that was
  // looked for.
  std::filesystem::remove(dir_ / "keywords.html");
  QtHelp help(Root());
  help.ShowKeywordSearch("");
  EXPECT_EQ(help.viewer()->KeywordList()->count(), 0);
  EXPECT_TRUE(help.viewer()->ShownText().contains(QStringLiteral("keywords.html")));
}

// The pages built into the program: every link, keyword and window help button reaches a
// page that is there.
TEST(BuiltInHelp, EveryLinkAndEveryWindowContextHasItsPage) {
  // Registers the compiled-in resources, which has to come before ":/help" is listed.
  InitResources();
  const QDir root(QStringLiteral(":/help"));
  const QStringList pages = root.entryList({QStringLiteral("*.html")});
  ASSERT_FALSE(pages.isEmpty());
  for (const int context : {36000, 70000, 73000, 81000, 82000, 94000}) {
    EXPECT_TRUE(pages.contains(QStringLiteral("context-%1.html").arg(context))) << context;
  }
  // Captures the file part of a link and drops a fragment: "a.html#b" gives "a.html". A link that
  // starts with "#" stays within its page and does not match.
  const QRegularExpression link(QStringLiteral(R"re(href="([^"#]+)[^"]*")re"));
  int links = 0;
  for (const QString& page : pages) {
    QFile file(root.filePath(page));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    for (auto it = link.globalMatch(html); it.hasNext();) {
      const QString target = it.next().captured(1);
      ++links;
      EXPECT_TRUE(root.exists(target)) << page.toStdString() << " -> " << target.toStdString();
    }
  }
  // Guards against an expression that matches nothing, with which the loop above would pass
  // without checking a link.
  EXPECT_GT(links, static_cast<int>(pages.size()));
}

}  // namespace
}  // namespace vorn::platform
