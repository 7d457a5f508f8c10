// The word the list window's "＋送出" adds to a sent text.
#pragma once

#include <string>
#include <string_view>

namespace vorn::mainwin {

// word [blank] text when `position` is 0, otherwise text [blank] word; the blank only when
// `space` is not 0 (an empty word still brings its blank).
std::string WithPlusWord(std::string_view text, std::string_view word, int position, int space);

}  // namespace vorn::mainwin
