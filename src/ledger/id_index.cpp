#include "ledger/id_index.h"

#include <cstring>

namespace vorn::ledger {
namespace {

std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ULL;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

}  // namespace

IdIndex::Key IdIndex::KeyFor(std::uint64_t bytes, std::uint8_t length_tag) {
  const std::uint64_t hash = Mix(bytes ^ length_tag);
  // The slot comes from the low bits of the hash, the control byte's four bits from the top.
  return {bytes, hash, static_cast<std::uint8_t>(length_tag | ((hash >> 60) << 4))};
}

bool IdIndex::MakeKey(std::string_view id, Key& key) {
  if (id.size() > kMaxIdBytes) return false;
  std::uint64_t bytes = 0;
  std::memcpy(&bytes, id.data(), id.size());
  key = KeyFor(bytes, static_cast<std::uint8_t>(id.size() + 1));
  return true;
}

size_t IdIndex::Probe(const Key& key, bool& found) const {
  const size_t mask = control_.size() - 1;
  size_t i = key.hash & mask;
  while (true) {
    const std::uint8_t c = control_[i];
    if (c == kEmpty) {
      found = false;
      return i;
    }
    if (c == key.control && slots_[i].bytes == key.bytes) {
      found = true;
      return i;
    }
    i = (i + 1) & mask;
  }
}

size_t IdIndex::HomeOf(size_t slot) const {
  return KeyFor(slots_[slot].bytes, control_[slot] & kLengthBits).hash & (control_.size() - 1);
}

std::optional<IdIndex::Position> IdIndex::Find(std::string_view id) const {
  Key key;
  if (control_.empty() || !MakeKey(id, key)) return std::nullopt;
  bool found;
  const size_t i = Probe(key, found);
  if (!found) return std::nullopt;
  return slots_[i].position;
}

void IdIndex::Set(std::string_view id, Position position) {
  Key key;
  if (!MakeKey(id, key)) return;
  if ((used_ + 1) * 10 > control_.size() * 7) {
    Rehash(control_.size() < 16 ? 16 : control_.size() * 2);
  }
  bool found;
  const size_t i = Probe(key, found);
  if (!found) ++used_;
  control_[i] = key.control;
  slots_[i] = {key.bytes, position};
}

void IdIndex::Erase(std::string_view id) {
  Key key;
  if (control_.empty() || !MakeKey(id, key)) return;
  bool found;
  size_t hole = Probe(key, found);
  if (!found) return;
  --used_;
  // Each later key of the run moves into the hole unless its home lies after the hole (in
  // probe order), where a probe for it would stop at the hole.
  const size_t mask = control_.size() - 1;
  for (size_t j = (hole + 1) & mask; control_[j] != kEmpty; j = (j + 1) & mask) {
    const size_t home = HomeOf(j);
    const bool reaches_hole = ((j - home) & mask) >= ((j - hole) & mask);
    if (!reaches_hole) continue;
    control_[hole] = control_[j];
    slots_[hole] = slots_[j];
    hole = j;
  }
  control_[hole] = kEmpty;
}

void IdIndex::Clear() {
  control_.clear();
  slots_.clear();
  used_ = 0;
}

void IdIndex::Reserve(size_t count) {
  size_t capacity = 16;
  while (capacity * 7 < count * 10) capacity *= 2;
  if (capacity > control_.size()) Rehash(capacity);
}

void IdIndex::Rehash(size_t capacity) {
  const std::vector<std::uint8_t> old_control = std::move(control_);
  const std::vector<Slot> old_slots = std::move(slots_);
  control_.assign(capacity, kEmpty);
  slots_.assign(capacity, Slot{});
  used_ = 0;
  for (size_t k = 0; k < old_control.size(); ++k) {
    const std::uint8_t c = old_control[k];
    if (c == kEmpty) continue;
    bool found;
    const size_t i = Probe(KeyFor(old_slots[k].bytes, c & kLengthBits), found);
    control_[i] = c;
    slots_[i] = old_slots[k];
    ++used_;
  }
}

}  // namespace vorn::ledger
