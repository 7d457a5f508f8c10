#include "mainwin/plus_word.h"

namespace vorn::mainwin {

std::string WithPlusWord(std::string_view text, std::string_view word, int position, int space) {
  const std::string_view blank = space != 0 ? " " : "";
  std::string out;
  if (position == 0) {
    out.append(word).append(blank).append(text);
  } else {
    out.append(text).append(blank).append(word);
  }
  return out;
}

}  // namespace vorn::mainwin
