#include "capture/capture_list.h"

#include "capture/capture_line.h"

namespace vorn::capture {

void VectorCaptureList::IndexLine(int k) const {
  // An earlier line with the same ID keeps its place.
  const auto id = CapturedId(lines_[static_cast<size_t>(k)]);
  const auto first = first_by_id_.Find(id);
  if (!first || *first > PositionOf(k)) first_by_id_.Set(id, PositionOf(k));
}

// Line k is about to go or change: its ID's first line moves to the next line with that ID.
void VectorCaptureList::ForgetLine(int k) const {
  const auto id = CapturedId(lines_[static_cast<size_t>(k)]);
  const auto first = first_by_id_.Find(id);
  if (!first || *first != PositionOf(k)) return;
  for (int j = k + 1; j < Count(); ++j) {
    if (CapturedId(lines_[static_cast<size_t>(j)]) == id) {
      first_by_id_.Set(id, PositionOf(j));
      return;
    }
  }
  first_by_id_.Erase(id);
}

void VectorCaptureList::Append(std::string line) {
  has_handle_.push_back(!CapturedHandle(line).empty());
  lines_.push_back(std::move(line));
  if (indexed_) IndexLine(Count() - 1);
}

void VectorCaptureList::Replace(int k, std::string line) {
  const bool same_id = CapturedId(line) == CapturedId(lines_[static_cast<size_t>(k)]);
  if (indexed_ && !same_id) ForgetLine(k);
  has_handle_[static_cast<size_t>(k)] = !CapturedHandle(line).empty();
  lines_[static_cast<size_t>(k)] = std::move(line);
  if (indexed_ && !same_id) IndexLine(k);
}

void VectorCaptureList::RemoveFirst() {
  if (lines_.empty()) return;
  if (indexed_) ForgetLine(0);
  lines_.erase(lines_.begin());
  has_handle_.erase(has_handle_.begin());
  ++removed_front_;
}

void VectorCaptureList::RemoveLast() {
  if (lines_.empty()) return;
  // The last line is the first of its ID only when no earlier line has it: nothing to scan.
  if (indexed_) ForgetLine(Count() - 1);
  lines_.pop_back();
  has_handle_.pop_back();
}

void VectorCaptureList::Clear() {
  lines_.clear();
  has_handle_.clear();
  first_by_id_.Clear();
  removed_front_ = 0;
}

std::optional<int> VectorCaptureList::FirstWithId(std::string_view trimmed_id) const {
  if (!indexed_) {
    first_by_id_.Reserve(lines_.size());
    for (int k = 0; k < Count(); ++k) IndexLine(k);
    indexed_ = true;
  }
  const auto first = first_by_id_.Find(trimmed_id);
  if (!first) return std::nullopt;
  return static_cast<int>(*first - removed_front_);
}

}  // namespace vorn::capture
