// Records and data files for the ledger tests.
#pragma once

#include <string>
#include <vector>

#include "ledger/id_record.h"
#include "support/test_support.h"

namespace vorn::ledger {

// The handle and memo are given in UTF-8 and stored as Shift_JIS. The id is passed on unconverted,
// so a Japanese id has to go through Sjis first.
inline IdRecord Rec(const std::string& id, const std::string& handle_utf8 = "",
                    const std::string& memo_utf8 = "", const std::string& group = "0",
                    const std::string& date = "1996-05-03 09:05:00") {
  return IdRecord::Make(id, testing::Sjis(handle_utf8), testing::Sjis(memo_utf8), group, date);
}

inline std::string Bytes(const std::vector<IdRecord>& records) {
  std::string out;
  for (const auto& r : records) out += r.ToBytes();
  return out;
}

}  // namespace vorn::ledger
