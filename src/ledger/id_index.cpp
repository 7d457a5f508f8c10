#include "ledger/id_index.h"

#include <cstring>

namespace vorn::ledger {
size_t IdIndex::Place(const Key& key, bool& found) {
  // Grown at 70 %: kept at most half full, the table's probes were shorter, but a read on
  // several threads, whose calling thread waits mostly for memory, took 7 % longer.
  if ((used_ + 1) * 10 > slots_.size() * 7) Rehash(slots_.size() < 16 ? 16 : slots_.size() * 2);
  const size_t i = Probe(key, found);
  if (!found) ++used_;
  return i;
}

void IdIndex::Set(std::string_view id, Position position) {
  Key key;
  if (!MakeKey(id, key)) return;
  bool found;
  const size_t i = Place(key, found);
  slots_[i] = {key.bytes, static_cast<std::uint64_t>(position) << kTagBits | key.tag};
}

void IdIndex::SetFirst(std::string_view id, Position position) {
  Key key;
  if (!MakeKey(id, key)) return;
  bool found;
  const size_t i = Place(key, found);
  if (found && static_cast<Position>(slots_[i].tagged >> kTagBits) <= position) return;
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
