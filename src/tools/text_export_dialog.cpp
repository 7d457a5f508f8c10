/*
 * Lets the user pick a folder, a file name and a form, then exports the current list view.
 * Choosing a drive moves the folder tree, the tree's current folder goes to ShowFolder, and that
 * sets folder_ and the file list; clicking a file copies its name into the name box. Export
 * gathers these choices into a request for export_text and closes the dialog only on success. The
 * widgets belong to their Qt parents, so the raw pointers are not deleted here.
 */
#include "tools/text_export_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/qt_button_row.h"
#include "platform/qt_tab_order.h"
#include "platform/qt_ui_hooks.h"
#include "tools/last_folder.h"

namespace vorn::tools {
namespace {

constexpr int kHelpContext = 81000;
// "*.txt" of a file system that ignores case.
const QString kTextFiles = QStringLiteral("*.[tT][xX][tT]");

QLabel* Caption(const char* name, const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(name);
  return label;
}

bool Readable(const QString& folder) {
  const QFileInfo info(folder);
  // Listing a folder takes read permission and entering it takes execute permission, so both are
  // asked for.
  return info.isDir() && info.isReadable() && info.isExecutable();
}

// The item of the file system that holds the folder: the longest mount point above it.
int DriveOf(const QComboBox& drives, const QString& folder) {
  int best = -1;
  for (int i = 0; i < drives.count(); ++i) {
    const QString root = drives.itemText(i);
    // The added slash keeps "/home" from claiming "/homes/a"; "/" is tested apart because root +
    // '/' would be "//". For "/home/u" both "/" and "/home" match and the longer wins; with no
    // match the result is -1.
    const bool above = root == QStringLiteral("/") || folder == root || folder.startsWith(root + '/');
    if (above && (best < 0 || root.size() > drives.itemText(best).size())) best = i;
  }
  return best;
}

}  // namespace

TextExportDialog::TextExportDialog(AppState& state, platform::Prompter& prompter,
                                   std::function<void(int)> show_help, QWidget* parent)
    : SmallDialog(state.options.TopWindowOn, parent),
      state_(state),
      prompter_(prompter),
      show_help_(std::move(show_help)) {
  setObjectName("frmTEXT");
  setWindowTitle("Vornbook ～テキストファイル出力～");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  // The drive list: the mounted file systems, each by the folder it is mounted on.
  drives_ = new QComboBox(this);
  drives_->setObjectName("driTEXT");
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    // The item text is the mount path itself, which ChooseDrive and DriveOf read back as a folder.
    if (volume.isValid() && volume.isReady()) drives_->addItem(volume.rootPath());
  }

  // A model has one filter and one root path, so the tree and the file list need one each: this
  // one holds folders only, file_model_ the text files.
  folder_model_ = new QFileSystemModel(this);
  folder_model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  folder_model_->setRootPath(QStringLiteral("/"));
  folders_ = new QTreeView(this);
  folders_->setObjectName("dirTEXT");
  folders_->setModel(folder_model_);
  folders_->setRootIndex(folder_model_->index(QStringLiteral("/")));
  folders_->setHeaderHidden(true);
  for (int column = 1; column < folder_model_->columnCount(); ++column) folders_->hideColumn(column);

  file_model_ = new QFileSystemModel(this);
  file_model_->setFilter(QDir::Files);
  file_model_->setNameFilters({kTextFiles});
  // Files that fail the name filter are hidden; by default the model would show them disabled.
  file_model_->setNameFilterDisables(false);
  files_ = new QListView(this);
  files_->setObjectName("filTEXT");
  files_->setModel(file_model_);

  name_ = new QLineEdit(QStringLiteral("*.txt"), this);
  name_->setObjectName("txtTEXT");

  auto* forms = new QGroupBox(this);
  forms->setObjectName("fraTEXT");
  // Radio buttons with the same parent exclude one another, so sharing the group box keeps a
  // single form chosen.
  plain_ = new QRadioButton("通常ﾌｧｲﾙ", forms);
  plain_->setObjectName("optTEXT(0)");
  plain_->setChecked(true);
  csv_ = new QRadioButton("CSV形式", forms);
  csv_->setObjectName("optTEXT(1)");
  table_ = new QRadioButton("表計算ソフト用 (UTF-8)", forms);
  table_->setObjectName("optTEXT(2)");
  auto* forms_layout = new QVBoxLayout(forms);
  forms_layout->addWidget(plain_);
  forms_layout->addWidget(csv_);
  forms_layout->addWidget(table_);

  const platform::ButtonRow row = platform::OkCancelRow(*this, "cmdTEXT");
  auto* help = new QPushButton("ﾍﾙﾌﾟ", this);
  help->setObjectName("cmdTEXT(2)");
  row.layout->addWidget(help);

  auto* grid = new QGridLayout;
  grid->addWidget(Caption("labTEXT1", "ファイル名", this), 0, 0);
  grid->addWidget(name_, 1, 0);
  grid->addWidget(files_, 2, 0, 3, 1);
  grid->addWidget(Caption("labTEXT2", "ディレクトリ", this), 0, 1);
  grid->addWidget(folders_, 1, 1, 2, 1);
  grid->addWidget(Caption("labTEXT3", "ドライブ", this), 3, 1);
  grid->addWidget(drives_, 4, 1);
  grid->addWidget(forms, 0, 2, 3, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(2, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(row.layout);
  resize(560, 320);

  connect(drives_, &QComboBox::activated, this, [this](int index) { ChooseDrive(index); });
  // setModel gives the view its selection model, so this connection must come after it. Clicks,
  // keys and ChooseDrive all reach ShowFolder this way.
  connect(folders_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { ShowFolder(folder_model_->filePath(current)); });
  connect(files_, &QListView::clicked, this,
          [this](const QModelIndex& index) { name_->setText(file_model_->fileName(index)); });
  connect(row.ok, &QPushButton::clicked, this, [this] { Export(); });
  connect(row.cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] {
    // Calling an empty std::function would throw, so a dialog made without a help handler ignores
    // the button.
    if (show_help_) show_help_(kHelpContext);
  });

  const QString start = QString::fromStdString(
      StartFolder(state_.settings, ledger::keys::TextFolder, QDir::homePath().toStdString()).string());
  const QModelIndex start_index = folder_model_->index(start);
  folders_->setCurrentIndex(start_index);
  folders_->expand(start_index);
  // The tree fills in as its folders are read; keep the chosen one in sight meanwhile.
  connect(folder_model_, &QFileSystemModel::directoryLoaded, this,
          [this] { folders_->scrollTo(folders_->currentIndex()); });
  // Called directly as well, so that folder_ is the start folder even if the tree sent no change;
  // DriveOf needs it on the next line.
  ShowFolder(start);
  drives_->setCurrentIndex(DriveOf(*drives_, folder_));
  drive_ = drives_->currentIndex();

  platform::TabToCheckedOption({plain_, csv_});
  // The user types the name first: typed text replaces the pattern.
  platform::SetTabOrder({name_, files_, folders_, drives_, plain_, csv_, row.ok, row.cancel, help});
  name_->setFocus();
  name_->selectAll();
}

void TextExportDialog::ChooseDrive(int index) {
  const QString root = drives_->itemText(index);
  if (!Readable(root)) {
    QApplication::beep();
    // Putting back the last readable drive does not run this method again, because activated is
    // sent only for a choice by the user.
    drives_->setCurrentIndex(drive_);
    return;
  }
  drive_ = index;
  // The file list follows from this through currentChanged and ShowFolder, so folder_ is not set
  // here.
  folders_->setCurrentIndex(folder_model_->index(root));
}

void TextExportDialog::ShowFolder(const QString& folder) {
  folder_ = folder;
  // setRootPath returns the folder's index in file_model_; the view has to be given it, or it
  // would go on showing the former folder.
  files_->setRootIndex(file_model_->setRootPath(folder));
}

void TextExportDialog::Export() {
  ExportRequest request;
  request.folder = folder_.toStdString();
  request.name = name_->text().toStdString();
  request.form = csv_->isChecked()     ? ExportForm::Csv
                 : table_->isChecked() ? ExportForm::Table
                                       : ExportForm::Plain;
  request.list_kind = state_.list.ListKind;
  request.search_text = state_.list.SearchText;
  request.home = QDir::homePath().toStdString();
  platform::QtUiHooks hooks;
  // After a failure the user has been warned, and the dialog stays open with its entries for
  // another try.
  if (!export_text(state_.ledger, request, prompter_, hooks)) return;
  // A failed settings write is told by the settings themselves; the file is written.
  RememberFolderOf(state_.settings, ledger::keys::TextFolder,
                   ExportPath(request.folder, request.name, request.home));
  accept();
}

}  // namespace vorn::tools
