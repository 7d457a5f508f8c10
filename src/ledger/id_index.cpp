#include "ledger/id_index.h"

#include <cstring>

namespace vorn::ledger {
namespace {

constexpr std::uint64_t kTagMask = 0x0F;

std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ULL;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

}  // namespace

std::uint64_t IdIndex::HashOf(std::uint64_t bytes, std::uint64_t tag) { return Mix(bytes ^ tag); }

namespace {

template <typename Word>
std::uint64_t Load(const char* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// The first `n` (at most eight) bytes as a little-endian word, zero above them: two loads
// that may overlap instead of a copy of `n` bytes, which was a library call for every key.
std::uint64_t BytesOf(const char* p, size_t n) {
  if (n >= 8) return Load<std::uint64_t>(p);
  if (n >= 4) return Load<std::uint32_t>(p) | Load<std::uint32_t>(p + n - 4) << (n - 4) * 8;
  if (n >= 2) return Load<std::uint16_t>(p) | Load<std::uint16_t>(p + n - 2) << (n - 2) * 8;
  return n == 1 ? static_cast<unsigned char>(*p) : 0;
}

}  // namespace

bool IdIndex::MakeKey(std::string_view id, Key& key) {
  if (id.size() > kMaxIdBytes) return false;
  key.bytes = BytesOf(id.data(), id.size());
  key.tag = id.size() + 1;
  return true;
}

size_t IdIndex::Probe(const Key& key, bool& found) const {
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

std::optional<IdIndex::Position> IdIndex::Find(std::string_view id) const {
  Key key;
  if (slots_.empty() || !MakeKey(id, key)) return std::nullopt;
  bool found;
  const size_t i = Probe(key, found);
  if (!found) return std::nullopt;
  return static_cast<Position>(slots_[i].tagged >> kTagBits);
}

// An ID too long for the index has no slot; fetching slot 0 for it does no harm.
std::uint64_t IdIndex::HashOf(std::string_view id) {
  Key key;
  return MakeKey(id, key) ? HashOf(key.bytes, key.tag) : 0;
}

void IdIndex::Set(std::string_view id, Position position) {
  Key key;
  if (!MakeKey(id, key)) return;
  if ((used_ + 1) * 10 > slots_.size() * 7) Rehash(slots_.size() < 16 ? 16 : slots_.size() * 2);
  bool found;
  const size_t i = Probe(key, found);
  if (!found) ++used_;
  slots_[i] = {key.bytes, static_cast<std::uint64_t>(position) << kTagBits | key.tag};
}

void IdIndex::Erase(std::string_view id) {
  Key key;
  if (slots_.empty() || !MakeKey(id, key)) return;
  bool found;
  size_t hole = Probe(key, found);
  if (!found) return;
  --used_;
  // Each later key of the run moves into the hole unless its home lies after the hole (in
  // probe order), where a probe for it would stop at the hole.
  const size_t mask = slots_.size() - 1;
  for (size_t j = (hole + 1) & mask; slots_[j].tagged != 0; j = (j + 1) & mask) {
    const size_t home = HashOf(slots_[j].bytes, slots_[j].tagged & kTagMask) & mask;
    if (((j - home) & mask) < ((j - hole) & mask)) continue;
    slots_[hole] = slots_[j];
    hole = j;
  }
  slots_[hole] = Slot{};
}

void IdIndex::Clear() {
  slots_.clear();
  used_ = 0;
}

void IdIndex::Reserve(size_t count) {
  size_t capacity = 16;
  while (capacity * 7 < count * 10) capacity *= 2;
  if (capacity > slots_.size()) Rehash(capacity);
}

void IdIndex::Rehash(size_t capacity) {
  const std::vector<Slot> old = std::move(slots_);
  slots_.assign(capacity, Slot{});
  used_ = 0;
  for (const Slot& s : old) {
    if (s.tagged == 0) continue;
    bool found;
    const size_t i = Probe({s.bytes, s.tagged & kTagMask}, found);
    slots_[i] = s;
    ++used_;
  }
}

}  // namespace vorn::ledger
