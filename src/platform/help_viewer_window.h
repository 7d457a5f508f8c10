// The program's own help viewer: HTML pages (the compiled-in ":/help" folder) in a text
// browser beside a keyword index with a search field. A page that is missing is replaced by
// a message that says so.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

#include "platform/help.h"

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace vorn::platform {

struct HelpKeyword {
  QString keyword;
  QString page;
};

// The entries <a href="page.html">keyword</a> of the keyword index page, in their order.
std::vector<HelpKeyword> ParseHelpKeywords(const QString& html);

// The message shown in place of a missing page.
QString MissingHelpPageText(const QString& page);

class HelpViewerWindow : public QWidget {
 public:
  // `root`: the folder of the pages, ":/help" or a folder on disk.
  explicit HelpViewerWindow(QString root = QStringLiteral(":/help"), QWidget* parent = nullptr);

  void ShowPage(const QString& page);
  // The keyword index with `key` in the search field and the first match selected.
  void ShowKeywordIndex(const QString& key);

  QString CurrentPage() const { return current_page_; }
  // The text the browser shows, without markup.
  QString ShownText() const;
  QLineEdit* SearchField() const { return search_; }
  QListWidget* KeywordList() const { return keywords_; }

 protected:
  // Wherever the window manager puts it, the viewer stays inside the screen.
  void keyPressEvent(QKeyEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // In front and taking input at once, also when a modal dialog asked for help.
  void Present();
  void FilterKeywords(const QString& key);
  void OpenSelectedKeyword();

  QString root_;
  QString current_page_;
  std::vector<HelpKeyword> entries_;
  QLineEdit* search_;
  QListWidget* keywords_;
  QTextBrowser* browser_;
};

// The help engine over the viewer: one viewer window, made when first needed.
class QtHelp final : public Help {
 public:
  explicit QtHelp(QString root = QStringLiteral(":/help"));
  ~QtHelp() override;

  void ShowContents() override;
  void ShowKeywordSearch(std::string_view key) override;
  void ShowHelpOnHelp() override;
  void ShowContext(int context) override;
  void Close() override;

  HelpViewerWindow* viewer() const { return viewer_; }

 private:
  HelpViewerWindow& Viewer();

  QString root_;
  QPointer<HelpViewerWindow> viewer_;
};

}  // namespace vorn::platform
