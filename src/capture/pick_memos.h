// The memo texts of an ID PICK read, one slot for each listed entry (slot k, 1-based, is
// [k - 1]). They lie end to end in the storage of a capture list, so a read of millions of
// entries costs their bytes and one place each instead of a string of its own each.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "capture/capture_list.h"

namespace vorn::capture {

class PickMemoList {
 public:
  PickMemoList() = default;
  PickMemoList(std::initializer_list<std::string_view> memos);

  void push_back(std::string_view memo) { texts_.Append(memo); }
  size_t size() const { return static_cast<size_t>(texts_.Count()); }
  bool empty() const { return size() == 0; }
  void clear() { texts_.Clear(); }
  // The view lasts until the list next changes.
  std::string_view operator[](size_t i) const { return texts_.Line(static_cast<int>(i)); }
  // The same, std::out_of_range past the last slot.
  std::string_view at(size_t i) const;

  bool operator==(const std::vector<std::string>& memos) const;

 private:
  VectorCaptureList texts_;
};

}  // namespace vorn::capture
