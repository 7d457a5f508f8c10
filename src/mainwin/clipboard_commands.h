// The field commands of the main window: ID and handle import from the clipboard (through
// the paste modes of the capture parser), memo paste, the copy commands, the clear commands
// and the group button.
#pragma once

#include <optional>
#include <string>

#include "mainwin/edit_strip.h"
#include "mainwin/record_commands.h"
#include "platform/clipboard.h"
#include "platform/prompter.h"
#include "tools/app_state.h"

namespace vorn::mainwin {

// Clipboard texts longer than this (in cp932 bytes) are not taken.
inline constexpr size_t kClipboardLimit = 65535;

class ClipboardCommands {
 public:
  ClipboardCommands(EditStrip& strip, RecordCommands& records, tools::AppState& state,
                    platform::Prompter& prompter, platform::Clipboard& clipboard);

  // The ID import: the ID, and a handle when the text holds one, then the look-up.
  void ImportId();
  // The handle import.
  void ImportHandle();
  // The clipboard into the memo field.
  void PasteMemo();
  // The ID as text, with the link to the ID field.
  void CopyId();
  void CopyHandle();
  // "TO:" ID CR LF "SUB:", the head of a mail.
  void CopyWithMailHeader();
  // Empties the fields of `k` (kClearAll, kClearId, ...).
  void Clear(int k);
  // The next symbol of the group sequence.
  void NextGroup();

 private:
  // The clipboard's text as cp932, or nothing after the box that refuses it.
  std::optional<std::string> ClipboardText();
  // Runs the capture parser on `text` in the paste mode `mode` (capture::call_mode::kPasteId
  // or kPasteHandle); CurrentLine holds the result. True when the paste into the ID field
  // found only an ID, or nothing. CallMode holds the mode only while the parser reads it.
  bool ParsePaste(std::string text, int mode);
  // The paste into the ID field: the text that holds the ID, and the handle when the text
  // gave one (cp932, cleaned of line ends).
  struct PastedId {
    std::string id_part;
    std::string handle;
  };
  PastedId ParsePastedId(std::string text);

  EditStrip& strip_;
  RecordCommands& records_;
  tools::AppState& state_;
  platform::Prompter& prompter_;
  platform::Clipboard& clipboard_;
};

}  // namespace vorn::mainwin
