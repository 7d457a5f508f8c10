// One ledger record: 74 bytes of fixed-width cp932 text.
#pragma once

#include <array>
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

// The record is kept as its 74 bytes, every field at its full width, blank-padded on the
// right; readers trim. One flat array keeps a ledger of thousands of records small and close
// together in memory.
class IdRecord {
 public:
  // Blank ID, handle and memo, group "0", the blank date "    -  -     :  :  ".
  IdRecord();

  // Each value padded or cut to its field width; a date not of the stamp's shape is stored
  // blank ("    -  -     :  :  ").
  static IdRecord Make(std::string_view id, std::string_view handle, std::string_view memo,
                       std::string_view group, std::string_view date);
  // `bytes` holds exactly kRecordSize bytes.
  static IdRecord FromBytes(std::string_view bytes);
  std::string ToBytes() const { return std::string(bytes_.data(), bytes_.size()); }

  std::string_view Id() const { return Field(kIdAt, kIdWidth); }
  std::string_view Handle() const { return Field(kHandleAt, kHandleWidth); }
  std::string_view Memo() const { return Field(kMemoAt, kMemoWidth); }
  std::string_view Group() const { return Field(kGroupAt, kGroupWidth); }
  std::string_view Date() const { return Field(kDateAt, kDateWidth); }

  void SetId(std::string_view v) { SetField(kIdAt, kIdWidth, v); }
  void SetHandle(std::string_view v) { SetField(kHandleAt, kHandleWidth, v); }
  void SetMemo(std::string_view v) { SetField(kMemoAt, kMemoWidth, v); }
  void SetGroup(std::string_view v) { SetField(kGroupAt, kGroupWidth, v); }
  void SetDate(std::string_view v);

  std::string_view TrimmedId() const;
  std::string_view TrimmedHandle() const;
  std::string_view TrimmedMemo() const;
  std::string_view TrimmedGroup() const;

  bool operator==(const IdRecord&) const = default;

 private:
  struct Unset {};
  explicit IdRecord(Unset) {}

  static constexpr int kIdAt = 0;
  static constexpr int kHandleAt = kIdAt + kIdWidth;
  static constexpr int kMemoAt = kHandleAt + kHandleWidth;
  static constexpr int kGroupAt = kMemoAt + kMemoWidth;
  static constexpr int kDateAt = kGroupAt + kGroupWidth;

  std::string_view Field(int at, int width) const {
    return {bytes_.data() + at, static_cast<size_t>(width)};
  }
  void SetField(int at, int width, std::string_view value);

  std::array<char, kRecordSize> bytes_;
};

}  // namespace vorn::ledger
