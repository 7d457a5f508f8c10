// The capture list. A list view over a model of captured-entry lines, the
// count and source panels, and the menu of the bulk registration.
#pragma once

#include <QAbstractListModel>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capture/capture_list.h"
#include "platform/prompter.h"
#include "platform/qt_box_placement.h"
#include "platform/ui_hooks.h"
#include "tools/app_state.h"
#include "tools/bulk_registration.h"
#include "tools/capture_file_command.h"
#include "tools/captured_line_host.h"
#include "tools/qt_captured_line_view.h"

class QAction;
class QLabel;

namespace vorn::tools {

// The lines of the capture list (cp932) as a list model: the parser appends through the
// CaptureList side, the view reads through the model side.
class CaptureListModel final : public QAbstractListModel, public capture::CaptureList {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // The view asks for the index of every row when it lays out its rows, a million and more
  // after a long read: made without the checks through the virtual row and column counts.
  QModelIndex index(int row, int column = 0,
                    const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  int Count() const override { return lines_.Count(); }
  std::string_view Line(int k) const override { return lines_.Line(k); }
  void Append(std::string_view line) override;
  void Replace(int k, std::string line) override;
  void RemoveFirst() override;
  void RemoveLast() override;
  void Clear() override;
  void Reserve(size_t lines) override { lines_.Reserve(lines); }
  std::optional<int> FirstWithId(std::string_view trimmed_id) const override {
    return lines_.FirstWithId(trimmed_id);
  }
  bool HasHandle(int k) const override { return lines_.HasHandle(k); }
  void PrefetchId(std::uint64_t id_hash) const override { lines_.PrefetchId(id_hash); }
  std::optional<std::uint64_t> Changes() const override { return lines_.Changes(); }

  // Removes every line for which `remove(k)` holds, keeping the order of the others.
  void RemoveWhere(const std::function<bool(int)>& remove);

  // While batched, appended and changed lines reach the views together a few times a second
  // instead of one row at a time; ending it shows the rest at once. The parser's side
  // (Count, Line) always sees every line.
  void SetBatched(bool on);

 private:
  void QueueShow();
  void ShowChanges();

  capture::VectorCaptureList lines_;
  int shown_ = 0;  // the rows the views know: the first shown_ lines
  // Shown rows changed since the views last heard, while batched; empty when from > to.
  int changed_from_ = 0;
  int changed_to_ = -1;
  bool batched_ = false;
  bool show_queued_ = false;
};

// What the capture list needs of the main window.
struct CaptureListHost {
  CapturedLineHost lines;
  std::function<void(int context)> show_help;
  // The main window, this window and the data list window during a bulk registration.
  RunWindows* run_windows = nullptr;
  std::function<std::unique_ptr<ProgressMeter>()> make_meter;
};

class CaptureListWindow final : public QMainWindow,
                                public CaptureListSurface,
                                public platform::BoxAvoidingWindow {
  Q_OBJECT

 public:
  CaptureListWindow(AppState& state, platform::Prompter& prompter, platform::UiHooks& ui,
                    CaptureListHost host, QWidget* parent = nullptr);

  CaptureListModel& model() { return *model_; }
  // The windows a bulk registration disables, when they are made after this one.
  void SetRunWindows(RunWindows& windows) { host_.run_windows = &windows; }
  CapturedLineView& view() { return *view_; }
  void BringToFront() override;
  // BoxAvoidingWindow: the questions of the list are about its current line.
  std::optional<QRect> AreaBoxesLeaveUncovered() const override;

  // Shows the window; on the first showing since it was closed it reads its placement and
  // goes on top when TopWindowOn is 1. For an ID PICK read the delete command is disabled
  // until the window is closed.
  void Open(bool idpick_read) override;
  capture::CaptureList& List() override { return *model_; }
  void CloseWindow() override { close(); }

  // The label naming where the lines came from (UTF-8).
  void SetSourceCaption(const std::string& caption) override;
  const std::string& SourceCaption() const { return source_caption_; }
  bool ShowsIdPickList() const { return CaptionIsIdPick(source_caption_); }

  // The line the main window's follow-up refers to: the current line, when one is selected.
  std::optional<int> SelectedLine() const;
  // The status mark of the line becomes three blanks (after a registration from the main
  // window).
  void ClearMark(int line);

  // The commands of the menu.
  void RegisterLines(RegisterMode mode);
  void DeleteSelectedLines();
  void OpenSettings();
  void HandOver(int line);
  // The right mouse button over the list.
  void CopyHandleOfSelectedLine();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A disabled list (a read or a registration is running) takes its new lines in batches.
  void changeEvent(QEvent* event) override;

 private:
  void BuildMenus();
  std::vector<bool> SelectedFlags() const;
  void UpdateCount();

  AppState& state_;
  platform::Prompter& prompter_;
  platform::UiHooks& ui_;
  CaptureListHost host_;
  CaptureListModel* model_;
  CapturedLineView* view_;
  QLabel* count_;
  QLabel* caption_;
  QAction* delete_action_ = nullptr;
  std::string source_caption_;
};

}  // namespace vorn::tools
