#include "platform/qt_prompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>

#include "platform/file_filter.h"
#include "platform/qt_box_placement.h"
#include "platform/qt_color.h"
#include "platform/qt_file_dialog.h"
#include "platform/qt_fonts.h"
#include "platform/qt_printer.h"

namespace vorn::platform {
namespace {

QString FromUtf8(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

const QString& Title() {
  static const QString title = FromUtf8(kBoxTitle);
  return title;
}

QMessageBox::Icon ToQtIcon(Icon icon) {
  switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Stop: return QMessageBox::Critical;
    case Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQtButtons(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

Answer FromQtButton(int button, Buttons buttons) {
  switch (button) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: break;
  }
  // Closed by its close box: the cautious answer.
  return buttons == Buttons::YesNo ? Answer::No : buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
}

QMargins FrameMargins(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

// A message box that takes its place once it knows its size, which it computes only when
// it is shown.
class PlacedMessageBox final : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;
  std::function<void(QWidget&)> place;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    if (place) place(*this);
  }
};

// A box's text breaks only where its lines end: the text field is made as wide as the
// longest line, as far as the screen allows. Japanese has no blanks between words, and a
// break anywhere else would split one ("ウインド" / "ウ").
void FitTextToLongestLine(QMessageBox& box, const QString& text, const QWidget* owner) {
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (!label) return;
  const QFontMetrics metrics(label->font());
  int longest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    longest = qMax(longest, metrics.horizontalAdvance(line));
  }
  const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  const int limit = screen ? screen->availableGeometry().width() * 3 / 4 : longest;
  label->setMinimumWidth(qMin(longest + 2 * label->margin() + 1, limit));
}

// The prompter's own boxes never count as the window that had the focus last: between two
// boxes of one command no window may be active, and the next box still belongs to the window
// that raised the first.
constexpr char kOwnBox[] = "vornPrompterBox";

// Gives the owner the focus back once the box is gone.
class FocusReturn {
 public:
  explicit FocusReturn(QWidget* owner) : owner_(owner) {}
  ~FocusReturn() {
    QWidget* modal = QApplication::activeModalWidget();
    if (owner_ && owner_->isVisible() && (!modal || modal == owner_)) owner_->activateWindow();
  }
  FocusReturn(const FocusReturn&) = delete;
  FocusReturn& operator=(const FocusReturn&) = delete;

 private:
  QPointer<QWidget> owner_;
};

}  // namespace

QtPrompter::QtPrompter(QWidget* parent) : parent_(parent) {
  if (qApp) {
    focus_watch_ = QObject::connect(qApp, &QApplication::focusChanged,
                                    [this](QWidget*, QWidget* now) { NoteFocus(now); });
  }
}

QtPrompter::~QtPrompter() { QObject::disconnect(focus_watch_); }

void QtPrompter::NoteFocus(QWidget* now) {
  if (!now) return;
  QWidget* window = now->window();
  if (!window->property(kOwnBox).toBool()) last_focused_window_ = window;
}

void QtPrompter::KeepUncovered(QWidget* window, std::function<QRect()> area) {
  uncovered_window_ = window;
  uncovered_area_ = std::move(area);
}

QWidget* QtPrompter::Owner() const {
  QWidget* last = last_focused_window_;
  return BoxOwner(last && last->isVisible() ? last : parent_.data());
}

void QtPrompter::Place(QWidget& box, QWidget* owner) const {
  if (!owner || !owner->isVisible()) return;
  std::optional<QRect> uncovered;
  if (owner == uncovered_window_ && uncovered_area_) {
    uncovered = uncovered_area_();
  } else if (const auto* avoiding = dynamic_cast<const BoxAvoidingWindow*>(owner)) {
    uncovered = avoiding->AreaBoxesLeaveUncovered();
  }
  const QScreen* screen = owner->screen();
  const QRect available = screen ? screen->availableGeometry() : owner->frameGeometry();
  if (box.frameGeometry() != box.geometry()) {
    box.move(BoxPosition(box.frameGeometry().size(), owner->frameGeometry(), uncovered, available));
    return;
  }
  // The window manager has not framed the box yet: it will get the frame its owner has, and
  // until then its place is that of its client area.
  const QMargins frame = FrameMargins(*owner);
  const QPoint frame_top_left =
      BoxPosition(box.size().grownBy(frame), owner->frameGeometry(), uncovered, available);
  box.move(frame_top_left + QPoint(frame.left(), frame.top()));
}

Answer QtPrompter::Message(std::string_view text, Icon icon, Buttons buttons) {
  QWidget* owner = Owner();
  const FocusReturn focus_return(owner);
  PlacedMessageBox box(ToQtIcon(icon), Title(), FromUtf8(text), ToQtButtons(buttons), owner);
  box.setProperty(kOwnBox, true);
  box.place = [this, owner](QWidget& shown) { Place(shown, owner); };
  box.setTextFormat(Qt::PlainText);
  FitTextToLongestLine(box, FromUtf8(text), owner);
  // The first button is the default, as the old boxes had it.
  if (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel) {
    box.setDefaultButton(QMessageBox::Yes);
  } else {
    box.setDefaultButton(QMessageBox::Ok);
  }
  return FromQtButton(box.exec(), buttons);
}

std::optional<std::string> QtPrompter::InputBox(std::string_view prompt, std::string_view initial) {
  QWidget* owner = Owner();
  const FocusReturn focus_return(owner);
  QInputDialog dialog(owner);
  dialog.setProperty(kOwnBox, true);
  dialog.setWindowTitle(Title());
  dialog.setLabelText(FromUtf8(prompt));
  dialog.setTextValue(FromUtf8(initial));
  dialog.adjustSize();
  Place(dialog, owner);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().toStdString();
}

std::optional<std::string> QtPrompter::OpenFile(const FileDialogRequest& request) {
  QWidget* owner = Owner();
  const FocusReturn focus_return(owner);
  QFileDialog dialog(owner, Title(), FromUtf8(request.initial_dir),
                     FromUtf8(ToQtFileFilter(request.filter)));
  dialog.setFileMode(QFileDialog::ExistingFile);
  const QString file = RunFileDialog(dialog);
  if (file.isEmpty()) return std::nullopt;
  return file.toStdString();
}

std::optional<std::vector<std::string>> QtPrompter::OpenFiles(const FileDialogRequest& request) {
  QWidget* owner = Owner();
  const FocusReturn focus_return(owner);
  QFileDialog dialog(owner, Title(), FromUtf8(request.initial_dir),
                     FromUtf8(ToQtFileFilter(request.filter)));
  FitFileDialog(dialog);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  QString folder;
  auto* whole_folder = new QPushButton(QStringLiteral("このフォルダ全体(&W)"), &dialog);
  whole_folder->setObjectName("cmdFOLDER");
  QObject::connect(whole_folder, &QPushButton::clicked, &dialog, [&dialog, &folder] {
    folder = dialog.directory().absolutePath();
    static_cast<QDialog&>(dialog).done(QDialog::Accepted);
  });
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    grid->addWidget(whole_folder, grid->rowCount(), 0, 1, grid->columnCount(), Qt::AlignLeft);
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  std::vector<std::string> paths;
  if (!folder.isEmpty()) {
    paths.push_back(folder.toStdString());
  } else {
    for (const QString& file : dialog.selectedFiles()) paths.push_back(file.toStdString());
  }
  if (paths.empty()) return std::nullopt;
  return paths;
}

std::optional<ColorValue> QtPrompter::ChooseColor(ColorValue initial) {
  QWidget* parent = Owner();
  const FocusReturn focus_return(parent);
  QColor start = ToQColor(initial, parent ? parent->palette() : QPalette());
  QColor chosen = QColorDialog::getColor(start, parent, Title());
  if (!chosen.isValid()) return std::nullopt;
  return FromQColor(chosen);
}

std::optional<FontChoice> QtPrompter::ChooseFont(const FontChoice& initial, bool) {
  // The dialog lists installed families only: a stored Windows name opens on its stand-in.
  QFont start(InstalledFamily(FromUtf8(initial.family)));
  if (initial.point_size > 0) start.setPointSizeF(initial.point_size);
  start.setBold(initial.bold);
  start.setItalic(initial.italic);
  start.setUnderline(initial.underline);
  start.setStrikeOut(initial.strikeout);
  QWidget* owner = Owner();
  const FocusReturn focus_return(owner);
  QFontDialog dialog(start, owner);
  dialog.setWindowTitle(Title());
  // What the dialog could show of the font: its sizes are whole points, and a family without
  // a bold or italic face shows the regular one.
  const QFont shown = dialog.currentFont();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QFont font = dialog.selectedFont();
  // What the user left as it was shown keeps its stored value, so OK without a change
  // writes back the same font.
  auto kept = [](auto stored, auto was_shown, auto chosen) {
    return chosen == was_shown ? stored : chosen;
  };
  FontChoice choice = initial;
  choice.family = font.family() == shown.family() ? initial.family : font.family().toStdString();
  choice.point_size = kept(initial.point_size, shown.pointSizeF(), font.pointSizeF());
  choice.bold = kept(initial.bold, shown.bold(), font.bold());
  choice.italic = kept(initial.italic, shown.italic(), font.italic());
  choice.underline = font.underline();
  choice.strikeout = font.strikeOut();
  return choice;
}

QPrinter& QtPrompter::printer() { return ProgramPrinter(); }

bool QtPrompter::SetUpPrinter() {
  QWidget* owner = Owner();
  const FocusReturn focus_return(owner);
  QPrintDialog dialog(&printer(), owner);
  dialog.setWindowTitle(Title());
  // The set-up only stores the printer's settings; its button says so, not "印刷".
  for (auto* buttons : dialog.findChildren<QDialogButtonBox*>()) {
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
  }
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace vorn::platform
