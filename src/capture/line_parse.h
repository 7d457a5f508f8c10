// One parse of CurrentLine: what every log rule needs to read its columns and to give its
// result in the paste modes or hand its entry to the acceptance path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "capture/acceptance.h"
#include "capture/capture_context.h"
#include "capture/capture_line.h"

namespace vorn::capture {

// Takes the entries of a line prepared ahead of its turn (NamedRule::state): the entry
// as built, and the checks it must pass. Refused or Listed, as far as can be told so early.
class EntrySink {
 public:
  virtual Acceptance Take(std::string& entry, EntryChecks checks) = 0;

 protected:
  ~EntrySink() = default;
};

class LineParse {
 public:
  // Takes the line out of CurrentLine (no copy); Finish puts it back unless a paste result
  // replaced it.
  explicit LineParse(CaptureContext& context);
  // Reads `read_line`, which outlives the parse, in a capture mode; CurrentLine is not used
  // for the line, and Finish leaves it as the rules left it.
  LineParse(CaptureContext& context, std::string_view read_line);
  // The same with the log rules' candidates for the line already worked out.
  LineParse(CaptureContext& context, std::string_view read_line, std::uint64_t candidates);
  // A parse ahead of the line's turn, whose entries go to `sink`; `context` has a state of
  // its own, which a line-only rule never reads.
  LineParse(CaptureContext& context, std::string_view read_line, std::uint64_t candidates,
            EntrySink& sink);
  LineParse(const LineParse&) = delete;
  LineParse& operator=(const LineParse&) = delete;
  void Finish();

 private:
  std::string owned_;
  bool viewed_ = false;
  bool result_given_ = false;
  EntrySink* sink_ = nullptr;
  // True when byte offset `pos` of the line is the trail byte of a double-byte character, or
  // lies past a lead byte that ends the line.
  bool InsideDoubleByte(size_t pos) const;

 public:
  CaptureContext& ctx;
  CaptureState& state;
  // The line as it came in, unchanged while the rules change CurrentLine.
  const std::string_view line;
  const int mode;
  // LogRuleFilter().Candidates(line) when the reader has worked it out already.
  const std::optional<std::uint64_t> rule_candidates;

  bool PasteId() const { return mode == call_mode::kPasteId; }
  bool PasteHandle() const { return mode == call_mode::kPasteHandle; }
  bool Pasting() const { return PasteId() || PasteHandle(); }
  bool Online() const { return mode == call_mode::kOnline; }

  // Columns from..to of the line as a value: a double-byte character cut at either end
  // leaves a blank, never half a character.
  std::string Take(int from, int to) const;
  // Take trimmed, as a view of the line: a blank left for a cut character is trimmed away
  // with the others, so nothing needs copying.
  std::string_view TakeTrimmed(int from, int to) const;

  // Paste results: the 8-column ID followed by the trimmed handle; the ID alone (CallMode
  // becomes 10 when `id_only_mode` is set); the trimmed handle; nothing found.
  void GiveIdAndHandle(std::string_view id, std::string_view handle);
  void GiveIdAlone(std::string_view id, bool id_only_mode);
  void GiveHandle(std::string_view handle);
  void NoMatch();

  // The usual three results: ID and handle, the handle, or the entry to the common path.
  void GiveOrAccept(std::string_view id, std::string_view handle, const EntryFields& entry);

  // Hands the entry to the common acceptance path (capture modes).
  Acceptance Accept(std::string entry, EntryChecks checks = EntryChecks::Standard);
  // The same with the entry built from its fields in CurrentLine, whose buffer every entry
  // reuses.
  Acceptance Accept(const EntryFields& entry, EntryChecks checks = EntryChecks::Standard);
};

// Columns from..to of any text as a value, without half characters at either end.
std::string TakeColumns(std::string_view s, int from, int to);

// The text after the first LF of a pasted text, up to its own line end: the line that
// follows the recognised one.
std::string_view FollowingLine(std::string_view pasted);

// The last `n` columns of a value; a double-byte character cut at the front leaves a blank.
std::string LastColumns(std::string_view value, int n);

// Keeps the full-width digits of `digit_text` as half-width digits and right-aligns one or
// two of them in three columns ("  5", " 12").
std::string FullWidthDigitsToNumber(std::string_view digit_text);

}  // namespace vorn::capture
