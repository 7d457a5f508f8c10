// The lines a terminal shows, taken from the bytes a program writes to it as a session log
// keeps them: escape sequences removed, a CR going back to the line's start, a BS one column
// back, a line erased where the program erases it; a LF ends the line.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vorn::cli {

class TerminalLines {
 public:
  // A line, and how many bytes beyond the cap were dropped from it.
  using OnLine = std::function<void(std::string_view line, size_t dropped)>;

  // Lines are kept to `cap` bytes, so that an endless line holds no more.
  explicit TerminalLines(size_t cap);

  void Feed(std::string_view bytes, const OnLine& on_line);
  // The unfinished last line, if it holds anything.
  void Finish(const OnLine& on_line);

 private:
  enum class State { Text, Escape, EscapeIntermediate, Csi, String, StringEscape };
  void Text(char c, const OnLine& on_line);
  void Csi(char final);
  void Put(char c);
  void MoveTo(size_t column);
  void Emit(const OnLine& on_line);

  size_t cap_;
  State state_ = State::Text;
  std::string line_;
  size_t cursor_ = 0;
  size_t dropped_ = 0;
  std::string params_;  // of the escape sequence being read
};

}  // namespace vorn::cli
