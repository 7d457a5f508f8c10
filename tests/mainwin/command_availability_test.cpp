/*
 * Checks which commands are enabled for each filling of the ID, handle and memo fields. A table
 * gives the expected answer for the commands that depend on the fields; the second test covers
 * those that do not. IsAvailable is a plain function of the command and the three flags, so no
 * window is needed.
 */
#include "mainwin/command_availability.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorn::mainwin {
namespace {

// One command with its expected answers; the array's index is the filling read as a three-bit
// number.
struct Row {
  Command command;
  // Availability for the eight fillings, indexed by id*4 + handle*2 + memo.
  std::array<bool, 8> enabled;
};

// Columns: --- --M -H- -HM I-- I-M IH- IHM
const std::vector<Row> kTable{
    {Command::Search, {0, 0, 1, 1, 1, 1, 0, 0}},
    {Command::Register, {0, 0, 0, 0, 0, 0, 1, 1}},
    {Command::Delete, {0, 0, 0, 0, 0, 0, 1, 1}},
    {Command::DetailWindow, {0, 0, 0, 0, 0, 0, 1, 1}},
    {Command::ClearAll, {0, 1, 1, 1, 1, 1, 1, 1}},
    {Command::ClearId, {0, 0, 0, 0, 1, 1, 1, 1}},
    {Command::CopyId, {0, 0, 0, 0, 1, 1, 1, 1}},
    {Command::CopyWithHeader, {0, 0, 0, 0, 1, 1, 1, 1}},
    {Command::SendId, {0, 0, 0, 0, 1, 1, 1, 1}},
    {Command::ClearHandle, {0, 0, 1, 1, 0, 0, 1, 1}},
    {Command::CopyHandle, {0, 0, 1, 1, 0, 0, 1, 1}},
    {Command::ClearMemo, {0, 1, 0, 1, 0, 1, 0, 1}},
};

TEST(CommandAvailability, FollowsTheFilledFields) {
  for (const Row& row : kTable) {
    for (int bits = 0; bits < 8; ++bits) {
      // Unpacks the index in the order of the table's columns: 6 is binary 110, so ID and handle
      // are filled and the memo is empty, which is the column IH-. There Register is on and Search
      // is off.
      const FilledFields f{(bits & 4) != 0, (bits & 2) != 0, (bits & 1) != 0};
      EXPECT_EQ(IsAvailable(row.command, f), row.enabled[static_cast<size_t>(bits)])
          << "command " << static_cast<int>(row.command) << " fields " << bits;
    }
  }
}

TEST(CommandAvailability, OtherCommandsAreAlwaysAvailable) {
  for (Command c : {Command::Exit, Command::ListWindow, Command::Count, Command::TerminalLink,
                    Command::ImportId, Command::ImportHandle, Command::NextGroup,
                    Command::MemoPaste, Command::MemoSearch, Command::CaptureFile,
                    Command::DateCorrection, Command::DataFileChoice, Command::TopWindow,
                    Command::ColorSettings, Command::About}) {
    // No field filled and all three filled are the two extremes; a command that depended on a
    // filled or an empty field would fail one of them.
    EXPECT_TRUE(IsAvailable(c, {}));
    EXPECT_TRUE(IsAvailable(c, {true, true, true}));
  }
}

}  // namespace
}  // namespace vorn::mainwin
