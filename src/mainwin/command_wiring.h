// The record and field commands of the edit strip as the main window's command hooks.
#pragma once

#include <functional>
#include <map>

#include "mainwin/clipboard_commands.h"
#include "mainwin/command_ids.h"
#include "mainwin/record_commands.h"

namespace vorn::mainwin {

// Both command objects must outlive the hooks.
std::map<Command, std::function<void()>> WireEditStripCommands(RecordCommands& records,
                                                               ClipboardCommands& clipboard);

// The capture list while it does not exist: never open.
class NoCaptureList final : public CaptureListAccess {
 public:
  bool IsOpen() const override { return false; }
  bool ShowsIdPickList() const override { return false; }
  std::optional<int> SelectedRow() const override { return std::nullopt; }
  void ClearMark(int) override {}
};

}  // namespace vorn::mainwin
