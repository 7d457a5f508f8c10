// A block of a log read in modes 2 and 3, in two steps. Prepare splits it into lines, picks
// the few a rule can take and runs those rules ahead, with the entries' checks and ledger
// marks; it reads nothing but the block, the ledger and the read's mode and option, so blocks
// are prepared side by side. Take then lists the entries and sets the carried parts in the
// order of the lines, and runs there whatever could not run ahead.
//
// What a rule reads is its type (capture_rules.h): a line rule runs ahead always, a state
// rule where the parts it reads are known (set earlier in the same block by a line that ran
// ahead), a list rule never. The outcome is that of parsing the lines one by one.
//
// Most entries of a long log in mode 2 merge with a listed line and change nothing: Prepare
// tells them by what the calling thread has learnt of the list (ListedIds) and keeps nothing of
// them. What it read was learnt while an earlier block was taken (a block is taken only once it
// is prepared), and stays true through the takes after as long as nothing but the takes
// changes the list; where something else did, the block is prepared again without it.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "capture/acceptance.h"
#include "capture/capture_context.h"
#include "capture/capture_rules.h"
#include "capture/listed_ids.h"

namespace vorn::capture {

// What a read's lines are parsed by besides the ledger.
struct ReadSettings {
  ParseMode mode = ParseMode::All;
  bool hp_van = false;
};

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

  // `listed`: in mode 2, what is known of the list, or nullptr.
  void Prepare(const ledger::Ledger& ledger, const ReadSettings& settings, const ListedIds* listed);
  // Whether Prepare passed over entries by what `listed` said: the block may be taken only
  // while that still holds.
  bool PassedOver() const { return passed_over_; }
  // `learnt`: in mode 2, where what the takes tell of the list is added, or nullptr.
  void Take(CaptureContext& ctx, ListedIds* learnt) const;
  // Both at once on one thread: the lines parsed one by one, with no more kept between than
  // their views (one processor gains nothing from running ahead).
  void ParseInTurn(CaptureContext& ctx, ParseMode mode);

 private:
  // Listed: a line of mode 3 whose entries go to the list as they lie, in a run, with the
  // listed lines after it that change nothing.
  enum class Kind : std::uint8_t { InOrder, Ahead, Listed };
  // A block keeps a few thousand lines and entries, and several blocks are on their way at
  // once: what is kept of each is small. The index slots a line's look-ups will read are
  // fetched a few lines ahead, by the hashes of the IDs worked out here: of its entries, or
  // of the IDs the first rule that fits reads.
  struct Line {
    const char* text;
    size_t length;
    std::uint32_t first;  // Ahead: its first entry; InOrder: its InOrderLine; Listed: where
                          // its entries' bytes start
    std::uint32_t first_change;
    std::uint16_t entry_count;
    std::uint8_t changes;  // the parts it sets (Part bits)
    Kind kind;
    std::uint32_t entry_bytes;  // Listed: the length of its entries' bytes
    std::string_view Text() const { return {text, length}; }
  };
  struct InOrderLine {
    std::uint64_t candidates;  // the rules left to try
    std::array<std::uint64_t, 2> id_hashes;
    std::uint32_t id_count;
  };
  struct Entry {
    std::uint64_t id_hash;
    std::uint32_t at;
    std::uint16_t length;
    EntryFacts facts;
    std::uint8_t id_length;
    bool lf_within;  // taken by itself: a run's lines hold no LF
    std::array<char, 8> id;  // its trimmed ID (columns 8-15), read without the entry's text
    std::string_view Id() const { return {id.data(), id_length}; }
  };
  struct Change {
    std::uint32_t at;
    std::uint32_t length;
    bool has_value;  // a title part set to nothing
  };
  class Taker;
  class Run;
  class Tail;
  // The carried parts as far as they are known at a line of the block being prepared, and
  // the first of the entries that end the list there (those since the last line kept for its
  // turn).
  struct Known {
    Carried carried;
    std::uint8_t parts = 0;
    std::uint32_t tail_begin = 0;
  };

  // Works out how a line is taken, `candidates` from the first rule that fits it; false for a
  // line that changes nothing.
  bool Classify(const ledger::Ledger& ledger, const ReadSettings& settings, Known& known,
                Line& line, std::uint64_t candidates);
  // Runs `row` ahead for the line; false when it must run in order instead.
  bool RunAhead(const ledger::Ledger& ledger, const ReadSettings& settings, Known& known,
                Line& line, const RuleRow& row, bool& declined);
  // A list rule run on what the block knows of the list and the carried parts; false when
  // it asked for what is not known, with nothing of it kept.
  // `first`: where the line's entries begin, less the entries the rule took back.
  bool RunListRuleAhead(const RuleRow& row, const RuleInput& in, Given& out, Taker& taker,
                        Known& known, std::uint8_t& written, bool& declined, std::uint32_t& first);
  void TakeBack(size_t at);
  void KeepListed(Line& line);
  bool JoinedToLast(const Line& line);
  void KeepInOrder(Known& known, Line& line, const RuleRow* row, std::uint64_t candidates);
  // Drops the changes that no line reads.
  void DropOverwrittenChanges();
  void KeepChanges(Line& line, const Carried& now, std::uint8_t parts);
  void KeepChange(Line& line, std::uint8_t part, std::optional<std::string_view> value);
  std::string_view EntryText(const Entry& e) const { return {entry_bytes_.data() + e.at, e.length}; }
  std::string_view ChangeText(std::uint32_t k) const {
    return {change_bytes_.data() + changes_[k].at, changes_[k].length};
  }
  void FetchAhead(CaptureContext& ctx, const Line& line, const ListedIds* learnt) const;

  // Asked for once: a read goes through them for nearly every line.
  const ShapeFilter& filter_ = LogRuleFilter();
  const std::span<const RuleRow* const> rules_ = LogRules();
  ParseMode mode_ = ParseMode::All;
  const ListedIds* listed_ = nullptr;  // while it is prepared
  bool passed_over_ = false;
  bool list_has_lines_ = false;  // mode 2: an ID listed before was met while it is prepared
  // Calls `on_line` for each line of the block.
  template <typename OnLine>
  void SplitLines(OnLine on_line);
  // Calls `on_line(line, candidates)` for each line, the candidates from the first rule that
  // fits it, `fetch(id_hash)` a few lines ahead; only for the lines a rule may take, the
  // first line and the line after each of those.
  template <typename Fetch, typename OnLine>
  void ForLinesAhead(Fetch fetch, OnLine on_line);

  std::array<std::string, 2> joined_;  // lines that began in an earlier block or end the read
  std::vector<Line> lines_;
  std::vector<InOrderLine> in_order_;
  std::string entry_buffer_;  // each entry as it is built
  std::string entry_bytes_;
  std::vector<Entry> entries_;
  std::string change_bytes_;
  std::vector<Change> changes_;
  std::exception_ptr failure_;
};

}  // namespace vorn::capture
