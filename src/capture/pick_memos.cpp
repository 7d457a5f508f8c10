/*
 * Fills a memo list in order from given texts, reads a slot after checking its index, and compares
 * the list with plain strings.
 */
#include "capture/pick_memos.h"

#include <algorithm>
#include <stdexcept>

namespace vorn::capture {

PickMemoList::PickMemoList(std::initializer_list<std::string_view> memos) {
  for (std::string_view memo : memos) push_back(memo);
}

std::string_view PickMemoList::at(size_t i) const {
  if (i >= size()) throw std::out_of_range("PickMemoList::at");
  return (*this)[i];
}

bool PickMemoList::operator==(const std::vector<std::string>& memos) const {
  // Equal counts let one index serve both lists below.
  if (memos.size() != size()) return false;
  for (size_t i = 0; i < size(); ++i) {
    if ((*this)[i] != memos[i]) return false;
  }
  return true;
}

}  // namespace vorn::capture
