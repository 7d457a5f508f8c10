/*
 * Collects the print options in a small dialog and prints or previews the records of the current
 * list view. Show fills the controls from a PrintForm and Form reads them back; the font's name
 * and style are kept in font_, its size only as the text of a panel. Print confirms, saves the
 * form, makes sure there is a destination and leaves the drawing to PrintPages. Preview paints
 * pages made the same way in Qt's preview window, without writing the settings.
 */
#include "tools/print_dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>
#include <cerrno>

#include "ledger/file_io.h"
#include "ledger/record_selection.h"
#include "platform/qt_button_row.h"
#include "platform/qt_file_dialog.h"
#include "platform/qt_printer.h"
#include "platform/qt_tab_order.h"
#include "platform/qt_text.h"
#include "platform/qt_ui_hooks.h"
#include "tools/last_folder.h"
#include "tools/qt_print_painter.h"
#include "tools/text_export.h"

namespace vorn::tools {
namespace {

constexpr int kHelpContext = 82000;
constexpr std::string_view kNotPrinted = "印刷できませんでした。";

QLabel* Panel(const char* name, QWidget* parent) {
  auto* panel = new QLabel(parent);
  panel->setObjectName(name);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // The panel is still empty here, so its least width is measured by 24 digits in its own font.
  panel->setMinimumWidth(panel->fontMetrics().horizontalAdvance(QString(24, '0')));
  return panel;
}

QLabel* Caption(const char* name, const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(name);
  return label;
}

QPushButton* Button(const char* name, const char* text, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(name);
  // Qt makes the buttons of a dialog auto-default, and Enter in the page field could then press
  // one of these.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// The state, the prompter and the printer are held by reference and must outlive the dialog.
PrintDialog::PrintDialog(AppState& state, platform::Prompter& prompter,
                         std::function<void(int)> show_help, QWidget* parent, QPrinter* printer)
    : SmallDialog(state.options.TopWindowOn, parent),
      state_(state),
      prompter_(prompter),
      show_help_(std::move(show_help)),
      printer_(printer ? *printer : platform::ProgramPrinter()) {
  setObjectName("frmPRINT");
  setWindowTitle("Vornbook ～リスト印刷～");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  font_name_ = Panel("labFONTNAME", this);
  font_size_ = Panel("labFONTSIZE", this);
  page_ = new QLineEdit(this);
  page_->setObjectName("txtPAGE");
  memo_ = new QCheckBox("ﾒﾓ欄も印刷", this);
  memo_->setObjectName("chkPMEMO");
  date_ = new QCheckBox("DATE欄も印刷", this);
  date_->setObjectName("chkPDATE");

  auto* fields = new QGridLayout;
  fields->addWidget(Caption("labFONTNAMETILE", "ﾌｫﾝﾄ名", this), 0, 0);
  fields->addWidget(font_name_, 0, 1, 1, 3);
  fields->addWidget(Caption("labPFSIZET", "ｻｲｽﾞ", this), 1, 0);
  fields->addWidget(font_size_, 1, 1);
  fields->addWidget(Caption("labPAGEN", "改頁", this), 1, 2);
  fields->addWidget(page_, 1, 3);
  fields->addWidget(memo_, 2, 0, 1, 2);
  fields->addWidget(date_, 2, 2, 1, 2);

  auto* defaults = Button("cmdPRINT1ST", "初期値", this);
  auto* font = Button("cmdPRINTFONT", "ﾌｫﾝﾄ設定", this);
  auto* printer_setup = Button("cmdPRINTERSET", "ﾌﾟﾘﾝﾀ設定", this);
  auto* help = Button("cmdPHELP", "ﾍﾙﾌﾟ", this);
  auto* tools = new QHBoxLayout;
  for (QPushButton* b : {defaults, font, printer_setup, help}) tools->addWidget(b);

  const platform::ButtonRow row = platform::OkCancelRow(*this, "cmdPFOK");
  auto* preview = Button("cmdPREVIEW", "ﾌﾟﾚﾋﾞｭｰ", this);
  // Inserting at OK's own index puts the preview button directly before it.
  row.layout->insertWidget(row.layout->indexOf(row.ok), preview);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(tools);
  layout->addLayout(row.layout);
  // Qt's own tab order follows creation, and the preview button was made after OK and Cancel, so
  // the whole order is given here.
  platform::SetTabOrder({page_, memo_, date_, defaults, font, printer_setup, help, preview, row.ok, row.cancel});

  connect(page_, &QLineEdit::textChanged, this, [this] { CheckPage(); });
  // Changes the controls only; the defaults reach the settings when Print writes the form.
  connect(defaults, &QPushButton::clicked, this, [this] { Show(DefaultPrintForm()); });
  connect(font, &QPushButton::clicked, this, [this] { ChooseFont(); });
  // A cancelled set-up leaves the printer as it was.
  connect(printer_setup, &QPushButton::clicked, this, [this] { prompter_.SetUpPrinter(); });
  connect(help, &QPushButton::clicked, this, [this] {
    if (show_help_) show_help_(kHelpContext);
  });
  connect(preview, &QPushButton::clicked, this, [this] { Preview(); });
  connect(row.ok, &QPushButton::clicked, this, [this] { Print(); });
  connect(row.cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Comes after the connections: setText emits textChanged, so a stored page text goes through
  // CheckPage just as a typed one does.
  Show(ReadPrintForm(state_.settings));
}

// Printing and preview both work from this form, so they use what the controls hold at that
// moment, saved or not.
PrintForm PrintDialog::Form() const {
  PrintForm form;
  form.font = font_;
  form.size_text = font_size_->text().toStdString();
  form.page_text = page_->text().toStdString();
  form.memo = memo_->isChecked();
  form.date = date_->isChecked();
  return form;
}

void PrintDialog::Show(const PrintForm& form) {
  // Has to be set before ShowFont, which reads it.
  font_ = form.font;
  ShowFont();
  font_size_->setText(platform::FromUtf8(form.size_text));
  page_->setText(platform::FromUtf8(form.page_text));
  memo_->setChecked(form.memo);
  date_->setChecked(form.date);
}

// The name panel shows the name in that font, at the panel's own size.
void PrintDialog::ShowFont() {
  font_name_->setText(platform::FromUtf8(font_.family));
  QFont shown = PrinterFont(font_);
  // font() is the dialog's own font, not the member font_; a large print size therefore does not
  // swell the panel.
  shown.setPointSizeF(font().pointSizeF());
  font_name_->setFont(shown);
}

void PrintDialog::CheckPage() {
  if (const auto reset = CheckPageText(page_->text().toStdString(), prompter_)) {
    // setText emits textChanged and so runs CheckPage again on the replacement. CheckPageText must
    // accept its own replacement, or the two would go round without end.
    page_->setText(platform::FromUtf8(*reset));
  }
}

void PrintDialog::ChooseFont() {
  platform::FontChoice current = font_;
  // The size to propose is worked out from the panel's text, since that is where the dialog keeps
  // it.
  current.point_size = PrintFontPoints(font_size_->text().toStdString());
  const auto chosen = prompter_.ChooseFont(current, false);
  if (!chosen) return;
  // Copied field by field: the chosen size goes into the panel as text, where Form picks it up,
  // and not into font_.
  font_.family = chosen->family;
  font_.bold = chosen->bold;
  font_.italic = chosen->italic;
  ShowFont();
  font_size_->setText(platform::FromUtf8(SizeText(chosen->point_size)));
}

// Selects the records anew at each call, so the pages follow the ledger, the list kind and the
// search text of that moment.
std::vector<PrintPage> PrintDialog::Pages() const {
  const std::vector<int> indexes =
      ledger::SelectRecords(state_.ledger, state_.list.ListKind, state_.list.SearchText);
  return print_list(state_.ledger, indexes, PrintOptionsOf(Form()));
}

bool PrintDialog::EnsureDestination() {
  // Without a print system Qt's printer is a PDF writer with no file to write.
  const bool has_destination = printer_.outputFormat() == QPrinter::PdfFormat
                                   ? !printer_.outputFileName().isEmpty()
                                   : !QPrinterInfo::availablePrinters().isEmpty();
  if (has_destination) return true;
  const QString start = QString::fromStdString(
      StartFolder(state_.settings, ledger::keys::PdfFolder, QDir::homePath().toStdString()).string());
  QFileDialog choice(this, platform::FromUtf8(platform::kBoxTitle), QDir(start).filePath("list.pdf"),
                     QStringLiteral("PDF (*.pdf)"));
  choice.setAcceptMode(QFileDialog::AcceptSave);
  const QString file = platform::RunFileDialog(choice);
  if (file.isEmpty()) return false;
  // The printer keeps this name, and a PDF printer that has one counts as a destination above, so
  // the next print on it goes to the same file without a question.
  printer_.setOutputFileName(file);
  // A failed settings write is told by the settings themselves; the print goes on.
  RememberFolderOf(state_.settings, ledger::keys::PdfFolder, file.toStdString());
  return true;
}

// The form is saved once the user has confirmed, even if the file choice is then cancelled. The
// dialog closes only after a print that succeeded; otherwise it stays open for another try.
void PrintDialog::Print() {
  if (!ConfirmPrint(prompter_)) return;
  const PrintForm form = Form();
  // A failed write is told to the user by the settings themselves; the job goes on.
  WritePrintSettings(form, state_.settings);
  if (!EnsureDestination()) return;
  if (PrintPages(PrinterFont(PrintFont(form)))) accept();
}

bool PrintDialog::PrintPages(const QFont& font) {
  const bool to_file = printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty();
  std::optional<QByteArray> pdf;
  bool drawn = false;
  {
    // The busy scope ends with this block, before a warning box can open.
    platform::QtUiHooks hooks;
    const platform::BusyScope busy(hooks);
    if (to_file) {
      // These pages are not painted on printer_, so its document name and page layout have to be
      // passed along.
      pdf = PdfOfPages(Pages(), font, printer_.docName(), printer_.pageLayout());
      drawn = pdf.has_value();
    } else {
      drawn = PaintPrintPages(printer_, Pages(), font);
    }
  }
  if (!drawn) {
    prompter_.Warn(kNotPrinted);
    return false;
  }
  if (!to_file) return true;
  const QString file = printer_.outputFileName();
  // encodeName gives the bytes the file system expects, while the warning below takes the name as
  // UTF-8.
  const std::filesystem::path path(QFile::encodeName(file).toStdString());
  // A view into the array and not a copy, so pdf must live until the write is done. It holds a
  // value here, because `drawn` was true.
  const std::string_view bytes(pdf->constData(), static_cast<size_t>(pdf->size()));
  // Cleared first, so that the message does not report an error left by an earlier call.
  errno = 0;
  if (!ledger::ReplaceFileAtomically(path, bytes, ledger::FileRole::Output)) {
    prompter_.Warn(messages::ExportNotWritten(file.toStdString(), ledger::ErrorText(errno)));
    return false;
  }
  return true;
}

void PrintDialog::Preview() {
  // Taken once, before the window opens. Qt emits paintRequested again when the page set-up
  // changes, and each time the same pages are painted. The lambda's references hold because exec()
  // returns only after the window has closed, while the locals still exist.
  const std::vector<PrintPage> pages = Pages();
  const QFont font = PrinterFont(PrintFont(Form()));
  // Works on the dialog's own printer, so a page layout changed in the preview also applies to a
  // later print.
  QPrintPreviewDialog preview(&printer_, this);
  preview.setWindowTitle(platform::FromUtf8(platform::kBoxTitle));
  connect(&preview, &QPrintPreviewDialog::paintRequested, this,
          [&](QPrinter* printer) { PaintPrintPages(*printer, pages, font); });
  preview.exec();
}

}  // namespace vorn::tools
