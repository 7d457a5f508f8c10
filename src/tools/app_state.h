// The state the windows share, owned by one application object and passed by reference.
#pragma once

#include <filesystem>
#include <string>

#include "capture/capture_state.h"
#include "ledger/ledger.h"
#include "ledger/options.h"
#include "ledger/settings.h"
#include "platform/prompter.h"
#include "text/date_text.h"

namespace vorn::tools {

struct WindowFlags {
  bool ListWindowOpen = false;
  bool CaptureListOpen = false;
  bool OnlineListOpen = false;
};

// What the keyword search leaves for the list window, printing and export.
struct ListState {
  int ListKind = 0;
  std::string SearchText;  // cp932
  int SearchHitCount = 0;
  // The text the list window copied last (cp932), which the link endpoint
  // serves as the item "txtDATALIST" of the topic "frmDATALIST".
  std::string DataListText;
};

struct AppState {
  AppState(std::filesystem::path program_dir, text::Clock& clock_in);

  // A settings write that fails is told to the user as a warning.
  void WarnOfSettingsFailures(platform::Prompter& prompter);

  std::filesystem::path program_dir;
  ledger::Settings settings;
  ledger::Options options;
  ledger::Ledger ledger;
  capture::CaptureState capture;
  WindowFlags flags;
  ListState list;
  std::string MemoSearchText;  // cp932
  text::Clock& clock;
};

}  // namespace vorn::tools
