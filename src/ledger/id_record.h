// One ledger record: 74 bytes of fixed-width cp932 text.
#pragma once

#include <string>
#include <string_view>

namespace vorn::ledger {

inline constexpr int kIdWidth = 8;
inline constexpr int kHandleWidth = 20;
inline constexpr int kMemoWidth = 26;
inline constexpr int kGroupWidth = 1;
inline constexpr int kDateWidth = 19;
inline constexpr int kRecordSize = kIdWidth + kHandleWidth + kMemoWidth + kGroupWidth + kDateWidth;
inline constexpr int kMaxRecords = 32767;

// Every field is kept at its full width, blank-padded on the right; readers trim.
struct IdRecord {
  std::string Id = std::string(kIdWidth, ' ');
  std::string Handle = std::string(kHandleWidth, ' ');
  std::string Memo = std::string(kMemoWidth, ' ');
  std::string Group = "0";
  std::string Date = "    -  -     :  :  ";

  // Each value padded or cut to its field width; a date not of the stamp's shape is stored
  // blank ("    -  -     :  :  ").
  static IdRecord Make(std::string_view id, std::string_view handle, std::string_view memo,
                       std::string_view group, std::string_view date);
  // `bytes` holds exactly kRecordSize bytes.
  static IdRecord FromBytes(std::string_view bytes);
  std::string ToBytes() const;

  void SetId(std::string_view v);
  void SetHandle(std::string_view v);
  void SetMemo(std::string_view v);
  void SetGroup(std::string_view v);
  void SetDate(std::string_view v);

  std::string_view TrimmedId() const;
  std::string_view TrimmedHandle() const;
  std::string_view TrimmedMemo() const;
  std::string_view TrimmedGroup() const;

  bool operator==(const IdRecord&) const = default;
};

}  // namespace vorn::ledger
