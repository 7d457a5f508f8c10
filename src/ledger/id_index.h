// A map from trimmed IDs (at most eight bytes) to positions, kept flat in arrays so that a
// look-up touches few cache lines: the ledger's and the capture list's index by ID.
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
  // Each slot has a control byte in an array of its own: empty, or the key's length + 1 in
  // the low four bits and four bits of its hash above them. A probe reads the small control
  // array and touches a slot only when its control byte matches, so that an ID missing from
  // the index seldom reaches the slots at all. Erasing moves the keys after the slot back
  // towards their home slots, so no marker is left behind and a long run of changes keeps
  // every probe as short as a fresh index would.
  struct Slot {
    std::uint64_t bytes = 0;
    Position position = 0;
  };
  static constexpr std::uint8_t kEmpty = 0;
  static constexpr std::uint8_t kLengthBits = 0x0F;
  static constexpr size_t kMaxIdBytes = 8;

  struct Key {
    std::uint64_t bytes;
    std::uint64_t hash;
    std::uint8_t control;
  };
  static Key KeyFor(std::uint64_t bytes, std::uint8_t length_tag);
  static bool MakeKey(std::string_view id, Key& key);
  // The slot holding the key, or the empty slot where it would go.
  size_t Probe(const Key& key, bool& found) const;
  size_t HomeOf(size_t slot) const;
  void Rehash(size_t capacity);

  std::vector<std::uint8_t> control_;
  std::vector<Slot> slots_;
  size_t used_ = 0;
};

}  // namespace vorn::ledger
