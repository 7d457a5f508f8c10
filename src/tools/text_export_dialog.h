// The text export dialog: writes the records of the list window's view to a text file, plain
// or as comma-separated values, in a folder chosen from the mounted file systems and their
// tree.
#pragma once

#include <QString>
#include <functional>

#include "platform/prompter.h"
#include "tools/app_state.h"
#include "tools/qt_window_placement.h"
#include "tools/text_export.h"

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListView;
class QRadioButton;
class QTreeView;

namespace vorn::tools {

class TextExportDialog final : public SmallDialog {
 public:
  // Exports the view state.list (ListKind, SearchText) of state.ledger. `show_help` opens a
  // help context. Run it with exec(); it closes itself once the file is written.
  TextExportDialog(AppState& state, platform::Prompter& prompter,
                   std::function<void(int)> show_help, QWidget* parent = nullptr);

  // The folder the file list shows.
  const QString& Folder() const { return folder_; }

 private:
  void ChooseDrive(int index);
  void ShowFolder(const QString& folder);
  void Export();

  AppState& state_;
  platform::Prompter& prompter_;
  std::function<void(int)> show_help_;
  QString folder_;
  int drive_ = 0;  // the drive list's last readable choice
  QComboBox* drives_ = nullptr;
  QFileSystemModel* folder_model_ = nullptr;
  QTreeView* folders_ = nullptr;
  QFileSystemModel* file_model_ = nullptr;
  QListView* files_ = nullptr;
  QLineEdit* name_ = nullptr;
  QRadioButton* plain_ = nullptr;
  QRadioButton* csv_ = nullptr;
  QRadioButton* table_ = nullptr;
};

}  // namespace vorn::tools
