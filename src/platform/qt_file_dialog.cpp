/*
 * Prepares a file dialog and runs it modally, returning the first selected file.
 */
#include "platform/qt_file_dialog.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

namespace vorn::platform {

void FitFileDialog(QFileDialog& dialog) {
  // The same dialog on every desktop, so that its columns can be fitted.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // Looked up after the option is set, because a native dialog has no such child; if it is not
  // found, the columns stay as they are.
  if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = details->header();
    header->setStretchLastSection(false);
    // The name column takes the width the others leave.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column) {
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
  }
}

QString RunFileDialog(QFileDialog& dialog) {
  FitFileDialog(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace vorn::platform
