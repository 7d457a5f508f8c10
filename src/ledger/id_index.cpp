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

bool IdIndex::Pack(std::string_view id, std::uint64_t& bytes, std::uint8_t& tag) {
  if (id.size() > kMaxIdBytes) return false;
  bytes = 0;
  std::memcpy(&bytes, id.data(), id.size());
  tag = static_cast<std::uint8_t>(id.size() + 1);
  return true;
}

size_t IdIndex::Probe(std::uint64_t bytes, std::uint8_t tag, bool& found) const {
  const size_t mask = slots_.size() - 1;
  size_t i = Mix(bytes ^ tag) & mask;
  size_t free_slot = slots_.size();
  while (true) {
    const Slot& s = slots_[i];
    if (s.tag == kEmpty) {
      found = false;
      return free_slot < slots_.size() ? free_slot : i;
    }
    if (s.tag == kErased) {
      if (free_slot == slots_.size()) free_slot = i;
    } else if (s.tag == tag && s.bytes == bytes) {
      found = true;
      return i;
    }
    i = (i + 1) & mask;
  }
}

std::optional<IdIndex::Position> IdIndex::Find(std::string_view id) const {
  std::uint64_t bytes;
  std::uint8_t tag;
  if (slots_.empty() || !Pack(id, bytes, tag)) return std::nullopt;
  bool found;
  const size_t i = Probe(bytes, tag, found);
  if (!found) return std::nullopt;
  return slots_[i].position;
}

void IdIndex::Set(std::string_view id, Position position) {
  std::uint64_t bytes;
  std::uint8_t tag;
  if (!Pack(id, bytes, tag)) return;
  if ((used_ + 1) * 10 > slots_.size() * 7) Rehash(slots_.size() < 16 ? 16 : slots_.size() * 2);
  bool found;
  const size_t i = Probe(bytes, tag, found);
  Slot& s = slots_[i];
  if (!found && s.tag == kEmpty) ++used_;
  s = {bytes, position, tag};
}

void IdIndex::Erase(std::string_view id) {
  std::uint64_t bytes;
  std::uint8_t tag;
  if (slots_.empty() || !Pack(id, bytes, tag)) return;
  bool found;
  const size_t i = Probe(bytes, tag, found);
  if (found) slots_[i].tag = kErased;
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
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(capacity, Slot{});
  used_ = 0;
  for (const Slot& s : old) {
    if (s.tag == kEmpty || s.tag == kErased) continue;
    bool found;
    slots_[Probe(s.bytes, s.tag, found)] = s;
    ++used_;
  }
}

}  // namespace vorn::ledger
