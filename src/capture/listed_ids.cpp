/*
 * A hash table of short IDs, with a flag for those that have a handle, filled by one thread while
 * others look IDs up without a lock. KeyOf packs an ID into one word, and Probe steps from the
 * hash's slot to that word or to the first empty slot; Add and Find both go through them. No slot
 * is ever emptied, so a probe path stays valid once made.
 */
#include "capture/listed_ids.h"

#include <sys/mman.h>

#include <atomic>
#include <cstring>

#include "ledger/id_index.h"

namespace vorn::capture {

namespace {

constexpr size_t kLargePage = size_t{2} << 20;

}  // namespace

ListedIds::ListedIds(size_t slots) : mask_(slots - 1) {
  const size_t bytes = slots * sizeof(Slot);
  // A large page longer, so that the slots can start on a large page's bound.
  void* mapped =
      mmap(nullptr, bytes + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // Without memory slots_ stays null, and Add, Find and Prefetch return early.
  if (mapped == MAP_FAILED) return;
  mapped_ = mapped;
  mapped_bytes_ = bytes + kLargePage;
  const auto at = reinterpret_cast<std::uintptr_t>(mapped);
  // Rounds up to the next large page, 3 MiB to 4 MiB for example; the extra page mapped above
  // covers the shift.
  slots_ = reinterpret_cast<Slot*>((at + kLargePage - 1) & ~(kLargePage - 1));
  madvise(slots_, bytes, MADV_HUGEPAGE);
  // Probe has no other end than its key or an empty slot, so half the slots must stay empty.
  room_ = slots / 2;
}

ListedIds::~ListedIds() {
  if (mapped_ != nullptr) munmap(mapped_, mapped_bytes_);
}

std::uint64_t ListedIds::KeyOf(std::string_view id) {
  std::uint64_t key = 0;
  if (id.empty() || id.size() > sizeof key) return 0;
  std::memcpy(&key, id.data(), id.size());
  // A NUL among the ID's bytes is a zero byte of the word with the bytes above them set.
  const std::uint64_t filled = id.size() == sizeof key ? key : key | ~std::uint64_t{0} << (8 * id.size());
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  // True when some byte of `filled` is zero. Such an ID gets 0, the mark of an empty slot, and is
  // not kept.
  if (((filled - kOnes) & ~filled & (kOnes << 7)) != 0) return 0;
  return key;
}

ListedIds::Slot& ListedIds::Probe(std::uint64_t key, std::uint64_t id_hash) const {
  for (size_t k = id_hash & mask_;; k = (k + 1) & mask_) {
    // Pairs with the release store in Add: a thread that sees the ID also sees the handle flag
    // stored before it.
    const std::uint64_t at = std::atomic_ref(slots_[k].id).load(std::memory_order_acquire);
    if (at == key || at == 0) return slots_[k];
  }
}

void ListedIds::Add(std::string_view id, std::uint64_t id_hash, bool with_handle) {
  const std::uint64_t key = KeyOf(id);
  if (key == 0 || slots_ == nullptr) return;
  Slot& slot = Probe(key, id_hash);
  std::atomic_ref handle(slot.with_handle);
  // Only this thread writes the slots: its own reads need no order.
  if (std::atomic_ref(slot.id).load(std::memory_order_relaxed) == key) {
    if (with_handle && handle.load(std::memory_order_relaxed) == 0) handle.store(1, std::memory_order_relaxed);
    return;
  }
  // Tested after the known IDs, so a full table can still raise a flag from 0 to 1.
  if (room_ == 0) return;
  --room_;
  handle.store(with_handle ? 1 : 0, std::memory_order_relaxed);
  std::atomic_ref(slot.id).store(key, std::memory_order_release);
}

ListedIds::Known ListedIds::Find(std::string_view id) const {
  const std::uint64_t key = KeyOf(id);
  if (key == 0 || slots_ == nullptr) return Known::Nothing;
  Slot& slot = Probe(key, ledger::IdIndex::HashOf(id));
  // The slot may have been empty when probed and have since taken another ID, so the word is
  // compared again.
  if (std::atomic_ref(slot.id).load(std::memory_order_relaxed) != key) return Known::Nothing;
  return std::atomic_ref(slot.with_handle).load(std::memory_order_relaxed) != 0 ? Known::ListedWithHandle
                                                                                : Known::Listed;
}

}  // namespace vorn::capture
