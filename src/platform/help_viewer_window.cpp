/*
 * Shows HTML help pages in a text browser beside a searchable keyword list. QtHelp turns a help
 * request into a page name or a search key and hands it to its viewer, which is built on the first
 * request. Requests for a page or for the index end in Present, which brings the window to the
 * front even while a modal dialog is open. The keyword page is read once, in the constructor, and
 * the list rows keep the order of entries_, so a row number is enough to find the page to open.
 */
#include "platform/help_viewer_window.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/qt_window_geometry.h"

namespace vorn::platform {
namespace {

const QString kContentsPage = QStringLiteral("index.html");
const QString kKeywordsPage = QStringLiteral("keywords.html");
const QString kHelpOnHelpPage = QStringLiteral("helponhelp.html");

QString ContextPage(int context) { return QStringLiteral("context-%1.html").arg(context); }

QString PagePath(const QString& root, const QString& page) { return root + QLatin1Char('/') + page; }

// QFile takes a resource path as ":/help/index.html", but a URL needs the qrc scheme: the same
// page becomes "qrc:/help/index.html". Other roots are folders on disk.
QUrl PageUrl(const QString& root, const QString& page) {
  if (root.startsWith(QLatin1Char(':'))) return QUrl(QStringLiteral("qrc") + PagePath(root, page));
  return QUrl::fromLocalFile(PagePath(root, page));
}

// A page that cannot be opened reads as empty text, which gives the keyword parser no entries.
QString ReadPage(const QString& root, const QString& page) {
  QFile file(PagePath(root, page));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// The text is escaped before its line breaks become <br>; the other way round the tags themselves
// would be escaped and shown as text.
QString MissingPageHtml(const QString& page) {
  return QStringLiteral("<html><body><p>%1</p></body></html>")
      .arg(MissingHelpPageText(page).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
}

// A browser that shows the missing-page message for a link to a page that does not exist.
class HelpBrowser final : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;

 protected:
  // ShowPage checks that its page exists, but a link clicked in the browser does not pass through
  // there, so a failed load is caught here. Other resource types, such as images, keep the result
  // of the base class.
  QVariant loadResource(int type, const QUrl& name) override {
    QVariant resource = QTextBrowser::loadResource(type, name);
    if (type == QTextDocument::HtmlResource && (resource.isNull() || resource.toByteArray().isEmpty())) {
      return MissingPageHtml(name.fileName());
    }
    return resource;
  }
};

}  // namespace

std::vector<HelpKeyword> ParseHelpKeywords(const QString& html) {
  // The keyword part is matched lazily, so an entry ends at the nearest closing tag and does not
  // swallow the next one. It may run over line breaks. href has to be the first attribute, with
  // its value in double quotes.
  static const QRegularExpression entry(
      QStringLiteral(R"re(<a\s+href\s*=\s*"([^"]+)"\s*>(.*?)</a>)re"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
  std::vector<HelpKeyword> keywords;
  for (auto it = entry.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    QString keyword = m.captured(2);
    // Markup inside the link is dropped and runs of white space shrink to one blank:
    // "<b>Paste</b>", a line break and "text" become "Paste text". A link with no text left, such
    // as one around an image, is skipped.
    keyword.remove(tags);
    keyword = keyword.simplified();
    if (!keyword.isEmpty()) keywords.push_back({keyword, m.captured(1)});
  }
  return keywords;
}

QString MissingHelpPageText(const QString& page) {
  return QStringLiteral("ヘルプのページ「%1」が見つかりません。\n"
                        "ヘルプのファイルが正しく組み込まれていません。")
      .arg(page);
}

// The search field, the list and the browser are created without a parent. Adding them to the
// layouts and the splitter puts them under this window, which then deletes them with itself.
HelpViewerWindow::HelpViewerWindow(QString root, QWidget* parent)
    : QWidget(parent, Qt::Window),
      root_(std::move(root)),
      search_(new QLineEdit),
      keywords_(new QListWidget),
      browser_(new HelpBrowser) {
  setWindowTitle(QStringLiteral("Vornbook ヘルプ"));
  resize(720, 520);

  auto* index_pane = new QWidget;
  auto* index_layout = new QVBoxLayout(index_pane);
  index_layout->setContentsMargins(0, 0, 0, 0);
  index_layout->addWidget(new QLabel(QStringLiteral("キーワード:")));
  index_layout->addWidget(search_);
  index_layout->addWidget(keywords_);

  // Above the page: back to the page seen before, and the contents.
  auto* back = new QPushButton(QStringLiteral("戻る"));
  back->setObjectName(QStringLiteral("helpBack"));
  // There is no page to go back to yet; backwardAvailable switches the button on and off from here
  // on.
  back->setEnabled(false);
  auto* contents = new QPushButton(QStringLiteral("目次"));
  contents->setObjectName(QStringLiteral("helpContents"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(back);
  buttons->addWidget(contents);
  buttons->addStretch();
  auto* page_pane = new QWidget;
  auto* page_layout = new QVBoxLayout(page_pane);
  page_layout->setContentsMargins(0, 0, 0, 0);
  page_layout->addLayout(buttons);
  page_layout->addWidget(browser_);
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(contents, &QPushButton::clicked, this, [this] { ShowPage(kContentsPage); });

  auto* splitter = new QSplitter;
  splitter->addWidget(index_pane);
  splitter->addWidget(page_pane);
  splitter->setStretchFactor(1, 3);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(splitter);

  // Links are followed inside this browser and are not handed to the desktop's own handler.
  browser_->setOpenExternalLinks(false);
  browser_->setOpenLinks(true);

  // Entries and list rows are filled in the same order and must stay in step, because
  // OpenSelectedKeyword uses the row as an index into entries_. Sorting the list or removing rows
  // would open the wrong pages.
  entries_ = ParseHelpKeywords(ReadPage(root_, kKeywordsPage));
  for (const HelpKeyword& k : entries_) keywords_->addItem(k.keyword);

  connect(search_, &QLineEdit::textChanged, this, &HelpViewerWindow::FilterKeywords);
  connect(search_, &QLineEdit::returnPressed, this, &HelpViewerWindow::OpenSelectedKeyword);
  connect(keywords_, &QListWidget::itemActivated, this, &HelpViewerWindow::OpenSelectedKeyword);
  // Links and the back button change the page without ShowPage, so the current page name is also
  // taken from the browser.
  connect(browser_, &QTextBrowser::sourceChanged, this,
          [this](const QUrl& url) { current_page_ = url.fileName(); });
}

// Esc closes the viewer, as it closes a dialog.
void HelpViewerWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void HelpViewerWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  KeepInsideScreen(*this);
}

void HelpViewerWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  KeepInsideScreen(*this);
}

void HelpViewerWindow::ShowPage(const QString& page) {
  // Set here because the missing-page branch loads no source, and so sourceChanged would not
  // record the name.
  current_page_ = page;
  if (QFile::exists(PagePath(root_, page))) {
    browser_->setSource(PageUrl(root_, page));
  } else {
    browser_->setHtml(MissingPageHtml(page));
  }
  Present();
}

void HelpViewerWindow::ShowKeywordIndex(const QString& key) {
  // No entries means the keyword page is missing or holds no usable links; the message then stands
  // where a page would.
  if (entries_.empty()) browser_->setHtml(MissingPageHtml(kKeywordsPage));
  search_->setText(key);
  // setText signals textChanged only when the text differs. Asking for the same key again would
  // otherwise leave the selection where the user had moved it.
  FilterKeywords(key);
  Present();
  search_->setFocus();
}

void HelpViewerWindow::Present() {
  // A modal dialog blocks every window but its own: the viewer becomes a window of the
  // dialog (kept in front of it by the window manager) and is shown anew, since a window's
  // blocking is settled when it is shown. It shares the dialog's always-on-top band too:
  // a window manager keeps a window in front of its owner only within one band, so a
  // topmost dialog would cover it.
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != this) {
    // Forces the native window into being. Before the first show windowHandle() would be null, and
    // the lines below use it unchecked.
    winId();
    QWindow* owner = modal->window()->windowHandle();
    // The viewer is hidden and shown anew only when its owner changes; a second request from the
    // same dialog leaves it on the screen.
    if (windowHandle()->transientParent() != owner) {
      hide();
      windowHandle()->setTransientParent(owner);
    }
    SetTopmost(*this, modal->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  } else if (windowHandle() && windowHandle()->transientParent()) {
    windowHandle()->setTransientParent(nullptr);  // the dialog it belonged to has closed
    SetTopmost(*this, false);
  }
  show();
  raise();
  activateWindow();
}

QString HelpViewerWindow::ShownText() const { return browser_->toPlainText(); }

// Hides the rows that do not contain the key, ignoring case, and selects the first that does. An
// empty key shows the whole list.
void HelpViewerWindow::FilterKeywords(const QString& key) {
  QListWidgetItem* first = nullptr;
  for (int i = 0; i < keywords_->count(); ++i) {
    QListWidgetItem* item = keywords_->item(i);
    const bool match = key.isEmpty() || item->text().contains(key, Qt::CaseInsensitive);
    item->setHidden(!match);
    if (match && !first) first = item;
  }
  // With no match this is null, which clears the current row, so Enter in the search field then
  // opens nothing.
  keywords_->setCurrentItem(first);
}

void HelpViewerWindow::OpenSelectedKeyword() {
  const int row = keywords_->currentRow();
  if (row < 0 || row >= static_cast<int>(entries_.size())) return;
  ShowPage(entries_[static_cast<size_t>(row)].page);
}

QtHelp::QtHelp(QString root) : root_(std::move(root)) {}

// The viewer is made without a parent, so it is deleted here. The QPointer is null if no viewer
// was made or it is already gone, and deleting null does nothing.
QtHelp::~QtHelp() { delete viewer_; }

// A viewer destroyed elsewhere resets the QPointer, and the next request builds a new one.
HelpViewerWindow& QtHelp::Viewer() {
  if (!viewer_) viewer_ = new HelpViewerWindow(root_);
  return *viewer_;
}

void QtHelp::ShowContents() { Viewer().ShowPage(kContentsPage); }

void QtHelp::ShowKeywordSearch(std::string_view key) {
  Viewer().ShowKeywordIndex(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
}

void QtHelp::ShowHelpOnHelp() { Viewer().ShowPage(kHelpOnHelpPage); }

void QtHelp::ShowContext(int context) { Viewer().ShowPage(ContextPage(context)); }

// Goes to viewer_ directly, since Viewer() would create a window just to close it.
void QtHelp::Close() {
  if (viewer_) viewer_->close();
}

}  // namespace vorn::platform
