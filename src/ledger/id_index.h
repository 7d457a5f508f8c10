// A map from trimmed IDs (at most eight bytes) to positions, kept flat in one array so that a
// look-up touches one cache line: the ledger's and the capture list's index by ID.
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
  // Sets the position of `id` (0 to 2^59 - 1), adding it when it is new.
  void Set(std::string_view id, Position position);
  void Erase(std::string_view id);
  // The hash of an ID, worked out ahead of its look-up, perhaps on another thread.
  static std::uint64_t HashOf(std::string_view id);
  // Starts loading the slot where the ID of `hash` would be, for a Find a little later: an
  // index larger than the cache otherwise makes every look-up wait for memory.
  void PrefetchHash(std::uint64_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
  }
  void Clear();
  void Reserve(size_t count);

 private:
  // A slot holds the ID's bytes and, in one word, its position and its length + 1 (zero for
  // an empty slot). Keys and positions share the slot, so a probe reads one cache line for a
  // key that is there as for one that is not. Erasing moves the keys after the slot back
  // towards their home slots: no marker is left behind, and a long run of changes keeps
  // every probe as short as a fresh index would.
  struct Slot {
    std::uint64_t bytes = 0;
    std::uint64_t tagged = 0;  // position << 4 | (length + 1); 0 when empty
  };
  static constexpr size_t kMaxIdBytes = 8;
  static constexpr int kTagBits = 4;

  struct Key {
    std::uint64_t bytes;
    std::uint64_t tag;  // length + 1
  };
  static bool MakeKey(std::string_view id, Key& key);
  static std::uint64_t HashOf(std::uint64_t bytes, std::uint64_t tag);
  // The slot holding the key, or the empty slot where it would go.
  size_t Probe(const Key& key, bool& found) const;
  void Rehash(size_t capacity);

  std::vector<Slot> slots_;
  size_t used_ = 0;
};

}  // namespace vorn::ledger
