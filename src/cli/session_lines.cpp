/*
 * Turns the bytes a terminal program writes into finished text lines. Feed is a state machine
 * whose state outlives the call, so a line or an escape sequence may be split between two chunks.
 * Plain bytes pass through Text to Put, which writes at cursor_; a completed CSI sequence goes to
 * Csi, which moves the cursor or erases. A LF hands line_ to the callback through Emit, and Finish
 * must follow the last chunk to get a line that has no LF.
 */
#include "cli/session_lines.h"

#include <algorithm>
#include <cstdlib>

namespace vorn::cli {
namespace {

constexpr char kEsc = '\x1b';
constexpr size_t kMaxParams = 32;

// The first number of an escape sequence's parameters, or `fallback` when there is none.
size_t FirstNumber(const std::string& params, size_t fallback) {
  if (params.empty() || params[0] < '0' || params[0] > '9') return fallback;
  return std::strtoul(params.c_str(), nullptr, 10);
}

}  // namespace

TerminalLines::TerminalLines(size_t cap) : cap_(cap) {}

void TerminalLines::Feed(std::string_view bytes, const OnLine& on_line) {
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    switch (state_) {
      case State::Text:
        Text(c, on_line);
        break;
      case State::Escape:
        params_.clear();
        if (c == '[') {
          state_ = State::Csi;
        } else if (c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_') {
          state_ = State::String;  // OSC, DCS and their kin run to BEL or ESC backslash
        } else {
          state_ = u >= 0x20 && u <= 0x2F ? State::EscapeIntermediate : State::Text;
        }
        break;
      case State::EscapeIntermediate:
        if (u < 0x20 || u > 0x2F) state_ = State::Text;
        break;
      case State::Csi:
        if (u >= 0x40 && u <= 0x7E) {
          Csi(c);
          state_ = State::Text;
        } else if (u >= 0x20 && u <= 0x3F) {
          // Parameters past 32 bytes are dropped, yet the sequence still runs to its final byte,
          // so its tail does not leak into the line.
          if (params_.size() < kMaxParams) params_.push_back(c);
        } else {
          Text(c, on_line);  // a control inside a sequence acts at once
        }
        break;
      case State::String:
        if (c == '\a') state_ = State::Text;
        if (c == kEsc) state_ = State::StringEscape;
        break;
      case State::StringEscape:
        state_ = c == '\\' ? State::Text : State::String;
        break;
    }
  }
}

void TerminalLines::Finish(const OnLine& on_line) {
  if (!line_.empty()) Emit(on_line);
  state_ = State::Text;
}

void TerminalLines::Text(char c, const OnLine& on_line) {
  const auto u = static_cast<unsigned char>(c);
  if (c == kEsc) {
    state_ = State::Escape;
  } else if (c == '\n') {
    Emit(on_line);
  } else if (c == '\r') {
    // Only the cursor moves, so CR LF still emits the whole line, while "50%" CR "60%" ends as
    // "60%".
    cursor_ = 0;
  } else if (c == '\b') {
    if (cursor_ > 0) --cursor_;
  } else if (c == '\t' || (u >= 0x20 && u != 0x7F)) {
    Put(c);
  }
}

void TerminalLines::Csi(char final) {
  if (params_.find_first_of("<=>?") == 0) return;  // private modes move nothing on the line
  switch (final) {
    case 'K':
      switch (FirstNumber(params_, 0)) {
        case 0:
          if (cursor_ < line_.size()) line_.resize(cursor_);
          break;
        case 1:
          // Blanks up to and including the cursor: "abcdef" with the cursor at 2 becomes three
          // blanks and "def".
          std::fill_n(line_.begin(), std::min(cursor_ + 1, line_.size()), ' ');
          break;
        default:
          line_.clear();
          break;
      }
      break;
    case 'C':
      MoveTo(cursor_ + std::max<size_t>(FirstNumber(params_, 1), 1));
      break;
    case 'D':
      // Clamped to cursor_, since the unsigned subtraction would wrap below column 0.
      cursor_ -= std::min(cursor_, std::max<size_t>(FirstNumber(params_, 1), 1));
      break;
    case 'G':
      MoveTo(std::max<size_t>(FirstNumber(params_, 1), 1) - 1);
      break;
    default:
      break;
  }
}

void TerminalLines::Put(char c) {
  if (cursor_ < line_.size()) {
    line_[cursor_++] = c;
  } else if (cursor_ < cap_) {
    // Fills the gap after a move past the end: "ab", cursor moved to 5, then x gives "ab", three
    // blanks and x.
    line_.resize(cursor_, ' ');
    line_.push_back(c);
    ++cursor_;
  } else {
    ++dropped_;
  }
}

void TerminalLines::MoveTo(size_t column) { cursor_ = std::min(column, cap_); }

void TerminalLines::Emit(const OnLine& on_line) {
  // The view points into line_, which is cleared next, so a callback that keeps the text must copy
  // it.
  on_line(line_, dropped_);
  line_.clear();
  cursor_ = 0;
  dropped_ = 0;
}

}  // namespace vorn::cli
