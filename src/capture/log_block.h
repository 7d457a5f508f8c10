// A block of a log read in modes 2 and 3, in two steps: Prepare splits it into lines, picks
// the few a rule can take and builds the entries of the line-only rules (NamedRule::line_only)
// with the ledger's marks; it touches nothing shared, so blocks are prepared side by side.
// Take then lists them, and runs every other rule, in the order of the lines.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "capture/acceptance.h"
#include "capture/capture_context.h"
#include "capture/capture_rules.h"

namespace vorn::capture {

class LogBlock {
 public:
  // Set by the reader. `text` holds whole lines, each with its line end, except in the last
  // block of a read; it views `raw` or `decoded`, both owned here.
  std::vector<char> raw;
  std::string decoded;
  std::string_view text;
  std::string carried;    // the start of the first line, from the blocks before
  bool after_cr = false;  // the text before ended with a CR: a LF first ends no line
  bool last = false;
  std::uint64_t end_position = 0;  // the file position after the block

  // Lines of another rule but a line-only one, and lines that could complete a board title
  // (a read's first line, the line after one of another rule's): their order matters.
  void Prepare(CaptureContext& scratch);
  void Take(CaptureContext& ctx) const;

 private:
  enum class Kind : std::uint8_t { InOrder, Prepared };
  // The index slots a line's look-ups will read are fetched a few lines ahead, by the hashes
  // of the IDs worked out here: of its entries, or of the IDs the first rule that fits reads.
  struct Line {
    std::string_view text;
    std::uint64_t candidates;
    std::array<std::uint64_t, 2> id_hashes;  // InOrder
    std::uint32_t first_entry;               // Prepared
    std::uint32_t entry_count;               // Prepared; InOrder: the IDs hashed
    Kind kind;
  };
  struct Entry {
    std::uint32_t at;
    std::uint32_t length;
    std::uint64_t id_hash;
    MergeFacts facts;
  };
  class Sink;

  // Whether a line is kept, and how it is taken.
  bool Classify(CaptureContext& scratch, Line& line);
  std::string_view EntryText(const Entry& e) const { return {entry_bytes_.data() + e.at, e.length}; }
  void FetchAhead(CaptureContext& ctx, const Line& line) const;

  std::array<std::string, 2> joined_;  // lines that began in an earlier block or end the read
  std::vector<Line> lines_;
  std::string entry_bytes_;
  std::vector<Entry> entries_;
  std::exception_ptr failure_;
};

}  // namespace vorn::capture
