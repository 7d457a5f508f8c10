/*
 * Builds a map from commands to small closures, each calling one method of the record or the
 * clipboard object. Nothing runs while the map is built; the work happens when a hook is called.
 * Commands without an entry, such as Exit, get no hook from here.
 */
#include "mainwin/command_wiring.h"

#include "mainwin/field_clear.h"

namespace vorn::mainwin {

std::map<Command, std::function<void()>> WireEditStripCommands(RecordCommands& records,
                                                               ClipboardCommands& clipboard) {
  // Each closure copies one of these pointers, so the hooks outlast this call without owning the
  // objects.
  RecordCommands* r = &records;
  ClipboardCommands* c = &clipboard;
  // The four clear entries share one method and differ only in the constant passed.
  return {
      {Command::Search, [r] { r->Search(); }},
      {Command::Register, [r] { r->RegisterCommand(); }},
      {Command::Delete, [r] { r->Delete(); }},
      {Command::DetailWindow, [r] { r->OpenDetailWindow(); }},
      {Command::MemoSearch, [r] { r->MemoSearch(); }},
      {Command::DateCorrection, [r] { r->DateCorrection(); }},
      {Command::ImportId, [c] { c->ImportId(); }},
      {Command::ImportHandle, [c] { c->ImportHandle(); }},
      {Command::MemoPaste, [c] { c->PasteMemo(); }},
      {Command::CopyId, [c] { c->CopyId(); }},
      {Command::CopyHandle, [c] { c->CopyHandle(); }},
      {Command::CopyWithHeader, [c] { c->CopyWithMailHeader(); }},
      {Command::ClearAll, [c] { c->Clear(kClearAll); }},
      {Command::ClearId, [c] { c->Clear(kClearId); }},
      {Command::ClearHandle, [c] { c->Clear(kClearHandle); }},
      {Command::ClearMemo, [c] { c->Clear(kClearMemo); }},
      {Command::NextGroup, [c] { c->NextGroup(); }},
  };
}

}  // namespace vorn::mainwin
