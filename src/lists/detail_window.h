// The editor of one ID's detail text, with its menus, the save button, a panel with the
// ID and handle, and its own font, text colour, placement and on-top option.
// The text is shown in UTF-8 and kept in its file as cp932.
#pragma once

#include <QDialog>
#include <QString>

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/clipboard.h"
#include "platform/prompter.h"
#include "platform/qt_ui_hooks.h"
#include "tools/app_state.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;

namespace vorn::lists {

class DetailTextEdit;

class DetailWindow final : public QDialog {
 public:
  // `id` and `handle` are the main window's fields (cp932); the ID names the detail file.
  DetailWindow(tools::AppState& state, platform::Prompter& prompter, platform::Clipboard& clipboard,
               std::string_view id, std::string_view handle, QWidget* parent = nullptr);
  ~DetailWindow() override;

  // Loads the detail file. False, after its message, when the window is not to open: the ID
  // gets no detail file, the file is too large, or it cannot be read.
  bool Open();
  // Open, then the window modally.
  int Run();

  // The commands of the menus and the save button. Save is `ledger::save_detail_text` with its
  // messages; true when the file was written.
  bool Save();
  void Undo();
  void Cut();
  void Copy();
  void Paste();
  void DeleteSelection();
  void ToggleOnTop();
  void ChooseFont();

  QString Text() const;
  bool IsChanged() const { return Text() != saved_text_; }
  bool CanUndo() const { return undo_text_.has_value(); }

  // Escape closes the way the close box does, with the save question.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildMenus();
  void ReadSettings();
  void WritePlacement();
  void ApplyFont(const platform::FontChoice& font);
  bool ConfirmClose();
  void UpdateEditItems();
  void TakeUndo();
  // The paste path of the menu, the keys and the mouse: refused when the result would be
  // too large for the text box.
  void InsertPasted(const QString& text);
  void LayOut();

  tools::AppState& state_;
  platform::Prompter& prompter_;
  platform::Clipboard& clipboard_;
  platform::QtUiHooks ui_;
  std::string id_;  // cp932
  std::optional<std::string> file_bytes_;  // the file as last read or written here
  std::optional<std::filesystem::path> path_;

  QMenuBar* menu_bar_;
  QPushButton* save_button_;
  QLabel* panel_;             // the ID and handle
  DetailTextEdit* text_;
  QMenu* edit_menu_ = nullptr;
  QAction* undo_item_ = nullptr;
  QAction* cut_item_ = nullptr;
  QAction* copy_item_ = nullptr;
  QAction* paste_item_ = nullptr;
  QAction* delete_item_ = nullptr;
  QAction* on_top_item_ = nullptr;

  bool on_top_ = false;
  platform::FontChoice font_;
  QString saved_text_;
  std::optional<QString> undo_text_;
};

}  // namespace vorn::lists
