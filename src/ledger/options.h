// The option values that several windows and the capture parser share, read once at start
// and kept in memory; the dialogs that change them update memory and file together.
#pragma once

#include <string>

#include "ledger/settings.h"

namespace vorn::ledger {

// The thirteen capture rules of the bulk registration. Flags hold -1 (on) or 0 (off).
struct CaptureRules {
  int LogListDateSave = 0;  // 0 now, 1 the captured date, 2 the source file's time stamp
  int LogListMemoSave = -1;
  int LogListOverWrite = -1;
  int LogListHandle = 0;
  int LogListDate = 0;
  int LogListMemo = 0;
  int LogListMemoOpt = -1;
  int LogListGp = 0;
  int LogListGpNo = 0;
  int LogListInfo = 0;
  int LogListDateOpt = -1;
  int LogListHanOpt = -1;
  int LogListIdpickOpt = 0;
};

struct Options {
  int TopWindowOn = 1;
  int DateOverwrite = 0;
  int HpVan = 0;  // the option "HP/VAN"
  int AutoSave = 0;
  int AutoSaveData = 0;
  int ReOnly = 0;
  std::string PlusWord;  // cp932
  int PlusPosition = 0;
  int PlusSpace = 0;
  // The word of the terminal window's caption that identifies it (cp932).
  std::string TerminalWord = "Quolan";
  CaptureRules rules;
};

// Menu check marks: any stored value other than 0 counts as on (1).
Options ReadOptions(const Settings& settings);
CaptureRules ReadCaptureRules(const Settings& settings);
// Writes the thirteen rules in the order the capture settings dialog writes them, in one
// rewrite of the file.
bool WriteCaptureRules(Settings& settings, const CaptureRules& rules);

}  // namespace vorn::ledger
