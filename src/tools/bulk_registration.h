// The bulk registration of the capture list: takes captured entries into the ledger, new IDs
// as new records and known IDs merged under the capture rules, and rewrites the data file
// once at the end. A plain function over the ledger and the list, shared by the capture list
// window and vornbook-cli.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/capture_list.h"
#include "capture/pick_memos.h"
#include "ledger/ledger.h"
#include "ledger/options.h"
#include "platform/prompter.h"
#include "platform/ui_hooks.h"
#include "text/date_text.h"

namespace vorn::tools {

// The three windows a long capture run disables and takes out of the topmost band.
enum class RunWindow { Main, CaptureList, DataList };

class RunWindows {
 public:
  virtual ~RunWindows() = default;
  virtual bool IsOpen(RunWindow window) const = 0;
  virtual void SetEnabled(RunWindow window, bool enabled) = 0;
  // Into or out of the always-on-top band without moving, sizing or activating.
  virtual void SetTopmost(RunWindow window, bool on) = 0;
};

// Windows that are not there: the command-line program.
class NoRunWindows final : public RunWindows {
 public:
  bool IsOpen(RunWindow) const override { return false; }
  void SetEnabled(RunWindow, bool) override {}
  void SetTopmost(RunWindow, bool) override {}
};

// The progress meter window as its callers use it.
enum class MeterColor { Default, Red };

class ProgressMeter {
 public:
  virtual ~ProgressMeter() = default;
  virtual void Show(MeterColor color) = 0;
  virtual void SetPercent(int percent) = 0;
  virtual void Close() = 0;
  // A read of several inputs names the one being read (UTF-8) and may be cancelled.
  virtual void ShowInput(std::string_view /*name*/) {}
  virtual void OfferCancel() {}
  virtual bool CancelAsked() const { return false; }
};

class NoProgressMeter final : public ProgressMeter {
 public:
  void Show(MeterColor) override {}
  void SetPercent(int) override {}
  void Close() override {}
};

// Leaves the topmost band (main, capture list, data list) so that a message can be seen,
// and comes back (data list, main, capture list); the data list only while it is open.
void LeaveTopmostBand(RunWindows& windows);
void ReturnToTopmostBand(RunWindows& windows);
// Enables the main window, the capture list and the data list, each while it is open.
void EnableRunWindows(RunWindows& windows);

// The source caption of the capture list (UTF-8): "(IDPICKﾌｧｲﾙ) " + path for an ID PICK list,
// "(VORNﾃﾞｰﾀﾌｧｲﾙ) " + path for a data file, the bare path for a log.
inline constexpr std::string_view kIdPickCaptionMark = "(IDPICKﾌｧｲﾙ)";
inline constexpr std::string_view kDataFileCaptionMark = "(VORNﾃﾞｰﾀﾌｧｲﾙ)";
bool CaptionIsIdPick(std::string_view caption);
// The caption for a file read in a capture mode (18 ID PICK, 28 data file, else a log).
std::string SourceCaptionFor(int mode, std::string_view path);
// The source file named by the caption, for its time stamp.
std::filesystem::path SourcePathFromCaption(std::string_view caption);

enum class RegisterMode { All = 0, Unregistered = 1, Selected = 2 };

struct RegistrationRun {
  ledger::Ledger& ledger;
  capture::CaptureList& list;
  const capture::PickMemoList& pick_memos;  // slot k (1-based) is pick_memos[k - 1]
  std::string source_caption;                   // UTF-8
  ledger::CaptureRules rules;
  bool top_window_on = false;
  platform::Prompter& prompter;
  const text::Clock& clock;
  platform::UiHooks& ui;
  ProgressMeter& meter;
  RunWindows& windows;
  // Selection of list line k (0-based), for RegisterMode::Selected.
  std::function<bool(int)> is_selected;
  // Where the end report goes; empty: an information box.
  std::function<void(const std::string&)> show_report;
};

struct RegistrationResult {
  enum class Outcome {
    Cancelled,      // the first question was cancelled: nothing changed
    Finished,       // the run ended (also by Cancel at an overwrite question or a full ledger)
    SourceMissing,  // the source file for its time stamp is gone: nothing changed
    SaveFailed,     // the data file could not be written: ledger reloaded, list restored
  };
  Outcome outcome = Outcome::Cancelled;
  int added = 0;
  int detail_failures = 0;  // notes not written: no detail file for the ID, or a failed write
};

RegistrationResult register_captured(RegisterMode mode, RegistrationRun& run);

// The messages of the run (UTF-8).
namespace registration_messages {
std::string Question(RegisterMode mode);
std::string OverwriteQuestion(const ledger::IdRecord& record);
std::string EndReport(int added);
std::string SourceMissing(const std::filesystem::path& path);
// With the system's reason.
std::string SaveFailed(const std::filesystem::path& data_file, std::string_view reason);
}  // namespace registration_messages

// The older-date rule: true when `new_date` replaces `stored` under "overwrite only with an
// older date". `line` is the captured entry whose date columns tell whether it has a date.
bool OlderDateReplaces(std::string_view stored, std::string_view new_date, std::string_view line);

}  // namespace vorn::tools
