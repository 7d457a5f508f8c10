// A map from trimmed IDs (at most eight bytes) to positions, kept flat in one array so
// that a look-up touches one cache line: the ledger's and the capture list's index by ID.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vorn::ledger {

class IdIndex {
 public:
  using Position = std::int64_t;

  std::optional<Position> Find(std::string_view id) const;
  // Sets the position of `id`, adding it when it is new.
  void Set(std::string_view id, Position position);
  void Erase(std::string_view id);
  void Clear();
  void Reserve(size_t count);

 private:
  struct Slot {
    std::uint64_t bytes = 0;
    Position position = 0;
    std::uint8_t tag = kEmpty;  // the ID's length + 1, or empty, or erased
  };
  static constexpr std::uint8_t kEmpty = 0;
  static constexpr std::uint8_t kErased = 0xFF;
  static constexpr size_t kMaxIdBytes = 8;

  static bool Pack(std::string_view id, std::uint64_t& bytes, std::uint8_t& tag);
  // The slot holding the key, or the slot where it would go.
  size_t Probe(std::uint64_t bytes, std::uint8_t tag, bool& found) const;
  void Rehash(size_t capacity);

  std::vector<Slot> slots_;
  size_t used_ = 0;  // live and erased slots
};

}  // namespace vorn::ledger
