// A block of a log read in modes 2 and 3, in two steps. Prepare splits it into lines, picks
// the few a rule can take and runs those rules ahead, with the entries' ledger marks, on a
// state of its own; it touches nothing shared, so blocks are prepared side by side. Take then
// lists the entries and makes the state changes in the order of the lines, and runs there
// whatever could not run ahead.
//
// A rule runs ahead when what it reads of the carried state (NamedRule::state) is known:
// written earlier in the same block by a line that also ran ahead. What the block before
// left is not known, nor is anything a line run in order may have changed; the bulletin
// entry and the lists are never known. The outcome is that of parsing the lines one by one.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "capture/acceptance.h"
#include "capture/capture_context.h"
#include "capture/capture_rules.h"

namespace vorn::capture {

class LogBlock {
 public:
  // Set by the reader. `text` views `storage`: whole lines, each with its line end, except in
  // the last block of a read.
  std::shared_ptr<const std::vector<char>> storage;
  std::string_view text;
  std::string carried;    // the start of the first line, from the blocks before
  bool after_cr = false;  // the text before ended with a CR: a LF first ends no line
  bool last = false;
  std::uint64_t end_position = 0;  // the file position after the block

  // `scratch` has a state of its own, which Prepare overwrites.
  void Prepare(CaptureContext& scratch);
  void Take(CaptureContext& ctx) const;

 private:
  enum class Kind : std::uint8_t { InOrder, Ahead };
  enum class Outcome { Declined, Done, NotAhead };
  // A block keeps a few thousand lines and entries, and several blocks are on their way at
  // once: what is kept of each is small. The index slots a line's look-ups will read are
  // fetched a few lines ahead, by the hashes of the IDs worked out here: of its entries, or
  // of the IDs the first rule that fits reads.
  struct Line {
    const char* text;
    size_t length;
    std::uint32_t first;  // Ahead: its first entry; InOrder: its InOrderLine
    std::uint32_t first_change;
    std::uint16_t entry_count;
    std::uint8_t changes;  // the state parts it sets
    Kind kind;
    std::string_view Text() const { return {text, length}; }
  };
  struct InOrderLine {
    std::uint64_t candidates;  // from the rule that runs first
    std::array<std::uint64_t, 2> id_hashes;
    std::uint32_t id_count;
  };
  struct Entry {
    std::uint64_t id_hash;
    std::uint32_t at;
    std::uint16_t length;
    MergeFacts facts;
  };
  struct Change {
    std::uint32_t at;
    std::uint32_t length;
  };
  class Sink;

  // Works out how a line is taken; false for a line that changes nothing. A title of the line
  // before may wait for `may_complete_title`; `leaves_title_possible` when the line may leave
  // one waiting in its turn.
  bool Classify(CaptureContext& scratch, Line& line, std::uint64_t candidates,
                bool may_complete_title, bool& leaves_title_possible);
  // Runs `apply` ahead for the line, as a rule of `use`.
  template <typename Apply>
  Outcome RunAhead(CaptureContext& scratch, Line& line, std::uint64_t candidates, StateUse use,
                   Apply apply);
  void RunInOrder(CaptureContext& scratch, Line& line, const NamedRule* rule, std::uint64_t from);
  void KeepChange(Line& line, std::uint8_t part, const std::string& value);
  std::string_view EntryText(const Entry& e) const { return {entry_bytes_.data() + e.at, e.length}; }
  std::string_view ChangeText(std::uint32_t k) const {
    return {change_bytes_.data() + changes_[k].at, changes_[k].length};
  }
  void FetchAhead(CaptureContext& ctx, const Line& line) const;

  std::array<std::string, 2> joined_;  // lines that began in an earlier block or end the read
  std::vector<Line> lines_;
  std::vector<InOrderLine> in_order_;
  std::string entry_bytes_;
  std::vector<Entry> entries_;
  std::string change_bytes_;
  std::vector<Change> changes_;
  std::exception_ptr failure_;
};

}  // namespace vorn::capture
