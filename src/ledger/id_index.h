// A map from trimmed IDs (at most eight bytes) to positions, kept flat in one array so that a
// look-up touches one cache line: the ledger's and the capture list's index by ID.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace vorn::ledger {

class IdIndex {
 public:
  using Position = std::int64_t;

  // Inline, as a read looks up nearly every entry's ID.
  std::optional<Position> Find(std::string_view id) const {
    Key key;
    if (slots_.empty() || !MakeKey(id, key)) return std::nullopt;
    bool found;
    const size_t i = Probe(key, found);
    if (!found) return std::nullopt;
    return static_cast<Position>(slots_[i].tagged >> kTagBits);
  }
  // Sets the position of `id` (0 to 2^59 - 1), adding it when it is new.
  void Set(std::string_view id, Position position);
  // The same unless `id` is at an earlier position: one probe where a Find and a Set take two.
  void SetFirst(std::string_view id, Position position);
  void Erase(std::string_view id);
  // The hash of an ID, worked out ahead of its look-up, perhaps on another thread; inline, as
  // a read works one out for nearly every line. An ID too long for the index has no slot:
  // fetching slot 0 for it does no harm.
  static std::uint64_t HashOf(std::string_view id) {
    Key key;
    return MakeKey(id, key) ? HashOf(key.bytes, key.tag) : 0;
  }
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
  static constexpr std::uint64_t kTagMask = 0x0F;

  struct Key {
    std::uint64_t bytes;
    std::uint64_t tag;  // length + 1
  };
  // The first `n` (at most eight) bytes as a little-endian word, zero above them: two loads
  // that may overlap instead of a copy of `n` bytes, which was a library call for every key.
  static std::uint64_t BytesOf(const char* p, size_t n) {
    const auto load = [p](size_t at, auto word) {
      std::memcpy(&word, p + at, sizeof word);
      return static_cast<std::uint64_t>(word);
    };
    if (n >= 8) return load(0, std::uint64_t{});
    if (n >= 4) return load(0, std::uint32_t{}) | load(n - 4, std::uint32_t{}) << (n - 4) * 8;
    if (n >= 2) return load(0, std::uint16_t{}) | load(n - 2, std::uint16_t{}) << (n - 2) * 8;
    return n == 1 ? static_cast<unsigned char>(*p) : 0;
  }
  static bool MakeKey(std::string_view id, Key& key) {
    if (id.size() > kMaxIdBytes) return false;
    key.bytes = BytesOf(id.data(), id.size());
    key.tag = id.size() + 1;
    return true;
  }
  static std::uint64_t HashOf(std::uint64_t bytes, std::uint64_t tag) {
    std::uint64_t x = bytes ^ tag;
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
  }
  // The slot holding the key, or the empty slot where it would go.
  size_t Probe(const Key& key, bool& found) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = HashOf(key.bytes, key.tag) & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.tagged == 0) {
        found = false;
        return i;
      }
      if ((s.tagged & kTagMask) == key.tag && s.bytes == key.bytes) {
        found = true;
        return i;
      }
    }
  }
  // The slot of `key`, made for it when it is new (`found` false).
  size_t Place(const Key& key, bool& found);
  void Rehash(size_t capacity);

  std::vector<Slot> slots_;
  size_t used_ = 0;
};

}  // namespace vorn::ledger
