// The report of what an update of an existing ID changes, shown before the update is made.
#pragma once

#include <string>
#include <string_view>

#include "ledger/id_record.h"

namespace vorn::mainwin {

// The data the main window shows, as the registration compares them (cp932).
struct ShownData {
  std::string_view handle;       // trimmed, as the fields show them
  std::string_view memo;
  int group = 0;                 // CurrentGroup
  std::string_view group_label;  // the shown group symbol, trimmed
};

// The parts that differ, each of two lines, in the order handle, group, memo, date; the
// date part is always there with `date_overwrite`. UTF-8 with "\n" between lines; empty when
// nothing differs.
std::string BuildChangeReport(const ledger::IdRecord& old, const ShownData& shown,
                              bool date_overwrite, std::string_view now);

}  // namespace vorn::mainwin
