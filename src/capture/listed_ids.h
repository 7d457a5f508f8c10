// What the calling thread of a threaded read in mode 2 has learnt of the capture list as it
// took the blocks: which IDs are listed, and which of them have a handle on their first listed
// line. The threads that prepare the blocks after ask it, to tell the entries whose merge would
// change nothing. One thread adds, any thread asks. During a read a fact once added stays
// true: the list only grows, and a listed line's handle is only ever filled.
//
// A table of a fixed size: once half full, or when it had no memory, it adds no new ID. An ID
// it does not know costs the read some speed, never a wrong answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorn::capture {

class ListedIds {
 public:
  enum class Known : std::uint8_t { Nothing, Listed, ListedWithHandle };

  // Room for `slots` IDs (a power of two), half of which are used.
  explicit ListedIds(size_t slots = size_t{1} << 19);
  ~ListedIds();
  ListedIds(const ListedIds&) = delete;
  ListedIds& operator=(const ListedIds&) = delete;

  // On the one thread that adds: `id`, a trimmed ID, is listed, and if `with_handle` its first
  // listed line has a handle. An ID of no or more than eight bytes, or with a NUL, is not kept.
  // `id_hash` is its ledger::IdIndex::HashOf, which the caller has already.
  void Add(std::string_view id, std::uint64_t id_hash, bool with_handle);
  Known Find(std::string_view id) const;
  // Starts loading the slot of the ID whose ledger::IdIndex::HashOf is `id_hash`, for an Add or
  // a Find a little later.
  void Prefetch(std::uint64_t id_hash) const {
    if (slots_ == nullptr) return;
    const Slot* slot = &slots_[id_hash & mask_];
    __builtin_prefetch(slot);
    // The compiler counts a prefetch as no effect, and may drop a call that does no more (the
    // ledger's prefetch beside it too): the empty asm keeps it.
    asm volatile("" : : "r"(slot));
  }

 private:
  // Read and written through std::atomic_ref. An ID's bytes, zero above them, as one word:
  // zero for an empty slot, as no ID is empty or holds a NUL. Once an ID has its slot it
  // keeps it, and its handle flag only ever goes from 0 to 1.
  struct Slot {
    std::uint64_t id;
    std::uint64_t with_handle;
  };
  // The ID as a slot's word; 0 for one that cannot be kept.
  static std::uint64_t KeyOf(std::string_view id);
  // The slot holding `key`, or the empty one where it would go.
  Slot& Probe(std::uint64_t key, std::uint64_t id_hash) const;

  // Mapped zero pages, large ones where the system gives them: the slots are read at random,
  // each a miss of the address cache on small pages. A read that adds nothing touches none.
  void* mapped_ = nullptr;
  size_t mapped_bytes_ = 0;
  Slot* slots_ = nullptr;
  size_t mask_ = 0;
  size_t room_ = 0;  // the IDs that may still be added
};

}  // namespace vorn::capture
