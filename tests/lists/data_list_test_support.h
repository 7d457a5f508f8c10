// A program folder with a ledger and a double of the list window's grid and panels, for the
// tests of the list rules.
#pragma once

#include <string>
#include <vector>

#include "ledger/ledger_test_support.h"
#include "lists/data_list.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"
#include "text/date_text.h"
#include "tools/app_state.h"

namespace vorn::lists {

class FakeListSurface final : public DataListSurface {
 public:
  void ShowRows(ListRows shown) override {
    rows = std::move(shown);
    row = 1;
    column = 0;
    ++fills;
  }
  const ListRows& Rows() const override { return rows; }
  int CurrentRow() const override { return row; }
  int CurrentColumn() const override { return column; }
  std::string KindPanel() const override { return panel; }
  void SetKindPanel(std::string_view text) override { panel = text; }
  void SetStatusPanel(std::string_view text) override { status = text; }
  bool LineBreakTicked() const override { return line_break; }

  // The trimmed IDs of the rows, in grid order.
  std::vector<std::string> Ids() const {
    std::vector<std::string> ids;
    for (const ListRow& r : rows) ids.emplace_back(r.record.TrimmedId());
    return ids;
  }

  ListRows rows;
  int row = 1;
  int column = 0;
  int fills = 0;
  std::string panel;
  std::string status;
  bool line_break = true;
};

// A ledger written to its data file and loaded, as at start.
class ListFixture {
 public:
  void Load(const std::vector<ledger::IdRecord>& records) {
    testing::WriteBytes(dir / "vorn.dat", ledger::Bytes(records));
    state.ledger.LoadLedger(prompter);
  }
  // `count` records "ID1", "ID2", ... of group `group`.
  static std::vector<ledger::IdRecord> Numbered(int count, const std::string& group = "0") {
    std::vector<ledger::IdRecord> out;
    for (int k = 1; k <= count; ++k) out.push_back(ledger::Rec("ID" + std::to_string(k), "", "", group));
    return out;
  }

  testing::TempDir dir;
  text::FixedClock clock{{}};
  tools::AppState state{dir.path(), clock};
  platform::ScriptedPrompter prompter;
  platform::MemoryClipboard clipboard;
  platform::FixedDesktopWindows desktop;
};

}  // namespace vorn::lists
