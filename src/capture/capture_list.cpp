/*
 * Packs the captured lines end to end in blocks and reaches each through a span, with a handle
 * flag beside it and, from the first look-up on, an index by ID. A replacement or removal works in
 * a fixed order. The index forgets an ID that goes while the old bytes can still be read, then
 * span and flag change. Unuse comes last, because it may move all the lines that remain.
 */
#include "capture/capture_list.h"

#include <algorithm>
#include <cstring>

#include "capture/capture_line.h"

namespace vorn::capture {

void CaptureList::AppendRun(std::string_view lines, int /*count*/) {
  ForEachRunLine(lines, [this](std::string_view line) { Append(line); });
}

void VectorCaptureList::IndexLine(int k) const {
  // An earlier line with the same ID keeps its place.
  first_by_id_.SetFirst(CapturedId(Line(k)), PositionOf(k));
}

// Line k is about to go or change: its ID's first line moves to the next line with that ID.
void VectorCaptureList::ForgetLine(int k) const {
  const auto id = CapturedId(Line(k));
  const auto first = first_by_id_.Find(id);
  // When a later duplicate goes, the index entry names another line and stays as it is.
  if (!first || *first != PositionOf(k)) return;
  for (int j = k + 1; j < Count(); ++j) {
    if (CapturedId(Line(j)) == id) {
      first_by_id_.Set(id, PositionOf(j));
      return;
    }
  }
  first_by_id_.Erase(id);
}

namespace {

constexpr size_t kBlockBytes = size_t{1} << 20;

}  // namespace

void VectorCaptureList::Store(int k, std::string_view line) {
  // A line is not split between blocks: a remainder too small for it is left empty, and a line
  // longer than kBlockBytes gets a block of its own size.
  if (blocks_.empty() || blocks_.back().size - blocks_.back().used < line.size()) {
    const size_t size = std::max(kBlockBytes, line.size());
    blocks_.push_back({std::make_unique_for_overwrite<char[]>(size), size, 0});
  }
  Block& block = blocks_.back();
  char* at = block.bytes.get() + block.used;
  if (!line.empty()) std::memcpy(at, line.data(), line.size());
  block.used += line.size();
  stored_bytes_ += line.size();
  spans_[static_cast<size_t>(k)] = {at, line.size()};
}

void VectorCaptureList::Unuse(const Span& span) {
  unused_bytes_ += span.length;
  // Both limits must be reached: 4096 unused bytes, and half of those stored. With 100 lines of 83
  // bytes, the 50th removal gives 4150 of 8300 and stores the rest again.
  if (unused_bytes_ < kBlockBytes / 256 || unused_bytes_ * 2 < stored_bytes_) return;
  // The old blocks live until the return, since Line(k) still reads from them while Store copies.
  std::vector<Block> old = std::move(blocks_);
  blocks_.clear();
  stored_bytes_ = 0;
  unused_bytes_ = 0;
  for (int k = 0; k < Count(); ++k) Store(k, Line(k));
}

void VectorCaptureList::Append(std::string_view line) {
  ++changes_;
  has_handle_.push_back(HasCapturedHandle(line));
  spans_.emplace_back();
  Store(Count() - 1, line);
  if (indexed_) IndexLine(Count() - 1);
}

void VectorCaptureList::Replace(int k, std::string line) {
  ++changes_;
  const bool same_id = CapturedId(line) == CapturedId(Line(k));
  if (indexed_ && !same_id) ForgetLine(k);
  has_handle_[static_cast<size_t>(k)] = HasCapturedHandle(line);
  Span& span = spans_[static_cast<size_t>(k)];
  if (line.size() <= span.length) {
    // A line given its handle is as long as it was: it is changed where it lies.
    std::memcpy(span.data, line.data(), line.size());
    const Span tail{span.data + line.size(), span.length - line.size()};
    span.length = line.size();
    Unuse(tail);
  } else {
    // Copied first, because Store overwrites the span that the reference names.
    const Span old = span;
    Store(k, line);
    Unuse(old);
  }
  if (indexed_ && !same_id) IndexLine(k);
}

void VectorCaptureList::RemoveFirst() {
  ++changes_;
  if (spans_.empty()) return;
  if (indexed_) ForgetLine(0);
  const Span first = spans_.front();
  spans_.pop_front();
  has_handle_.erase(has_handle_.begin());
  ++removed_front_;
  Unuse(first);
}

void VectorCaptureList::RemoveLast() {
  ++changes_;
  if (spans_.empty()) return;
  // The last line is the first of its ID only when no earlier line has it: nothing to scan.
  if (indexed_) ForgetLine(Count() - 1);
  const Span last = spans_.back();
  spans_.pop_back();
  has_handle_.pop_back();
  Unuse(last);
}

void VectorCaptureList::Clear() {
  ++changes_;
  blocks_.clear();
  stored_bytes_ = 0;
  spans_.clear();
  unused_bytes_ = 0;
  has_handle_.clear();
  // indexed_ can stay set: an empty index matches an empty list, and Append keeps it up.
  first_by_id_.Clear();
  removed_front_ = 0;
}

void VectorCaptureList::Reserve(size_t lines) { has_handle_.reserve(lines); }

std::vector<std::string> VectorCaptureList::lines() const {
  std::vector<std::string> out;
  out.reserve(spans_.size());
  for (int k = 0; k < Count(); ++k) out.emplace_back(Line(k));
  return out;
}

void VectorCaptureList::IndexAll() const {
  first_by_id_.Reserve(spans_.size());
  for (int k = 0; k < Count(); ++k) IndexLine(k);
  indexed_ = true;
}

std::optional<int> VectorCaptureList::FirstWithId(std::string_view trimmed_id) const {
  if (!indexed_) IndexAll();
  const auto first = first_by_id_.Find(trimmed_id);
  if (!first) return std::nullopt;
  return static_cast<int>(*first - removed_front_);
}

}  // namespace vorn::capture
