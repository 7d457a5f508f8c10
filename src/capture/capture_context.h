// Everything the parser reads and changes, passed by reference: the main window, the capture
// list window and the command-line program each build one over their own state.
#pragma once

#include <functional>

#include "capture/capture_list.h"
#include "capture/capture_state.h"
#include "ledger/ledger.h"
#include "ledger/options.h"
#include "ledger/settings.h"
#include "platform/prompter.h"
#include "platform/ui_hooks.h"
#include "text/date_text.h"

namespace vorn::capture {

struct CaptureContext {
  CaptureState& state;
  ledger::Ledger& ledger;
  ledger::Options& options;
  ledger::Settings& settings;
  platform::Prompter& prompter;
  platform::UiHooks& ui;
  const text::Clock& clock;
  CaptureList& capture_list;
  CaptureList& online_list;
  // OnlineListOpen: lines from the terminal are taken only while the online list is open.
  const bool& online_list_open;
  // Called when a full ledger switched AutoSave off, so the online list's menu follows.
  std::function<void()> auto_save_switched_off = {};
};

}  // namespace vorn::capture
