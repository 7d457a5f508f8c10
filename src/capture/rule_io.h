// What a rule reads and what it gives. A rule is a function of its line and of what its
// signature hands it: a line rule gets the line alone; a state rule gets the parts of the
// carried state it reads (Reads) and sets (Writes), and nothing else compiles; a list rule
// also sees the list its entries go to. A read runs line rules anywhere, state rules wherever
// what they read is known, and list rules in the order of the lines.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "capture/capture_line.h"
#include "capture/capture_list.h"
#include "capture/capture_state.h"
#include "text/byte_text.h"
#include "text/cp932.h"

namespace vorn::capture {

// The mode of a parse: the values of the mode word that ask for one.
enum class ParseMode : std::int16_t {
  PasteId = call_mode::kPasteId,
  PasteHandle = call_mode::kPasteHandle,
  Merge = call_mode::kFileMerge,
  All = call_mode::kFileAll,
  Online = call_mode::kOnline,
  IdPick = call_mode::kIdPick,
  DataFile = call_mode::kDataFile,
};

// The checks an entry must pass before it is looked up: an ID in columns 8-15 without blanks,
// control bytes or double-byte characters, column 8 not blank, and (ordinary checks) no "JOB"
// in columns 4-6 and a blank column 7. The first member of a two-member chat line skips the
// last two but is refused without a handle.
enum class EntryChecks { Standard, ChatFirstMember };

enum class Acceptance {
  Refused,  // failed the checks
  Merged,   // mode 2: the ID was already listed
  Dropped,  // online with ReOnly: not in the ledger
  Listed,   // added as the last line of its list
};

// A few columns of a line as a value, held in place: a rule takes a few of most lines of a
// log, and a string made for each was a tenth of a read. It views its own bytes, so a view of
// it lives no longer than it does.
class Taken {
 public:
  static constexpr size_t kCapacity = 24;
  operator std::string_view() const { return {bytes_.data(), size_}; }

 private:
  friend class RuleInput;
  friend Taken TakeColumns(std::string_view s, int from, int to);
  friend Taken LastColumns(std::string_view value, int n);
  // At most `width` bytes from byte offset `begin` of `s`, without half characters.
  static Taken CharSafe(std::string_view s, size_t begin, int width);
  std::array<char, kCapacity> bytes_;
  std::uint8_t size_ = 0;
};

// A text of a few pieces of known widths held in place, at most N bytes: a label or an entry
// that a rule puts together for most of its lines.
template <size_t N>
class ShortText {
 public:
  ShortText& Append(std::string_view piece) {
    if (piece.size() > N - size_) throw std::logic_error("a short text is longer than its room");
    // copy, not memcpy: an empty piece may view no bytes at all.
    piece.copy(bytes_.data() + size_, piece.size());
    size_ += piece.size();
    return *this;
  }
  // `value` padded or cut to `width` bytes, as text::FixedField makes it.
  ShortText& AppendField(std::string_view value, int width) {
    const auto n = static_cast<size_t>(width);
    if (n > N - size_) throw std::logic_error("a short text is longer than its room");
    std::memset(bytes_.data() + size_, ' ', n);
    PutField(bytes_.data() + size_, value, width);
    size_ += n;
    return *this;
  }
  operator std::string_view() const { return {bytes_.data(), size_}; }
  friend bool operator==(const ShortText& a, std::string_view b) { return std::string_view(a) == b; }

 private:
  std::array<char, N> bytes_;
  size_t size_ = 0;
};

// The line, the mode and the option a rule reads.
class RuleInput {
 public:
  RuleInput(std::string_view text, ParseMode parse_mode, bool hp_van_option)
      : line(text), mode(parse_mode), hp_van(hp_van_option) {}

  // The line as it came in; in a paste mode the whole pasted text.
  const std::string_view line;
  const ParseMode mode;
  // HP/VAN is 1.
  const bool hp_van;

  bool PasteId() const { return mode == ParseMode::PasteId; }
  bool PasteHandle() const { return mode == ParseMode::PasteHandle; }
  bool Pasting() const { return PasteId() || PasteHandle(); }
  bool Online() const { return mode == ParseMode::Online; }
  bool FileRead() const { return mode == ParseMode::Merge || mode == ParseMode::All; }

  // Columns from..to of the line (at most Taken::kCapacity) as a value: a double-byte
  // character cut at either end leaves a blank, never half a character.
  Taken Take(int from, int to) const;
  // Take trimmed, as a view of the line: a blank left for a cut character is trimmed away
  // with the others, so nothing needs copying.
  std::string_view TakeTrimmed(int from, int to) const;

 private:
  // True when byte offset `pos` of the line is the trail byte of a double-byte character, or
  // lies past a lead byte that ends the line. A byte that cannot lead a double-byte character
  // ends a character, so only the run of lead-capable bytes just before `pos` matters: they
  // pair up from its start, and an odd run leaves `pos` on a trail byte.
  bool InsideDoubleByte(size_t pos) const {
    size_t run = 0;
    while (run < pos && text::IsLeadByte(static_cast<unsigned char>(line[pos - 1 - run]))) ++run;
    return run % 2 == 1;
  }
};

inline std::string_view RuleInput::TakeTrimmed(int from, int to) const {
  const auto begin = static_cast<size_t>(from - 1);
  if (from < 1 || to < from || begin >= line.size()) return {};
  const size_t end = std::min(line.size(), static_cast<size_t>(to));
  std::string_view s = line.substr(begin, end - begin);
  // The bytes Take would blank are at the ends, where the trim removes them anyway.
  if (InsideDoubleByte(begin)) s.remove_prefix(1);
  if (!s.empty() && (end < line.size() ? InsideDoubleByte(end) : InsideDoubleByte(line.size()))) {
    s.remove_suffix(1);
  }
  return text::Trim(s);
}

// Inline, as TakeTrimmed: the columns are few, and most of their bytes are copied as one block.
inline Taken RuleInput::Take(int from, int to) const {
  Taken out;
  const auto begin = static_cast<size_t>(from - 1);
  if (from < 1 || to < from || begin >= line.size()) return out;
  const size_t end = std::min(line.size(), static_cast<size_t>(to));
  const size_t n = end - begin;
  if (n > Taken::kCapacity) throw std::logic_error("a rule takes more columns than a value holds");
  if (begin + Taken::kCapacity <= line.size()) {
    std::memcpy(out.bytes_.data(), line.data() + begin, Taken::kCapacity);
  } else {
    std::memcpy(out.bytes_.data(), line.data() + begin, n);
  }
  out.size_ = static_cast<std::uint8_t>(n);
  if (InsideDoubleByte(begin)) out.bytes_[0] = ' ';
  if (InsideDoubleByte(end)) out.bytes_[n - 1] = ' ';
  return out;
}

// Where a rule's entries go as it gives them: the acceptance path in the order of the lines,
// or a read's preparation ahead of the line's turn. Refused or not is known at once.
class EntryTaker {
 public:
  virtual Acceptance Take(std::string& entry, EntryChecks checks) = 0;
  // An entry given as its fields, with `buffer` to build it in: built and taken, unless the
  // taker can settle it from the fields alone (a merge in mode 2 on the calling thread).
  virtual Acceptance TakeFields(const EntryFields& fields, std::string& buffer, EntryChecks checks) {
    BuildCaptureLine(buffer, fields);
    return Take(buffer, checks);
  }
  // The memo lines of the entry just taken (ID PICK lists).
  virtual void KeepPickMemo(std::string memo) = 0;

 protected:
  ~EntryTaker() = default;
};

// What a rule gives: in a paste mode its result, in a capture mode its entries.
class Given {
 public:
  // `buffer` holds each entry as it is built: one buffer serves every line of a read, so a
  // read that builds a million entries allocates for none of them.
  Given(ParseMode mode, EntryTaker& taker, std::string& buffer)
      : mode_(mode), taker_(taker), entry_(buffer) {}
  Given(const Given&) = delete;
  Given& operator=(const Given&) = delete;

  // Paste results: the 8-column ID followed by the trimmed handle; the ID alone (the mode
  // word becomes 10 when `id_only_mode` is set); the trimmed handle; nothing found.
  void GiveIdAndHandle(std::string_view id, std::string_view handle);
  void GiveIdAlone(std::string_view id, bool id_only_mode);
  void GiveHandle(std::string_view handle);
  void NoMatch();

  // The usual three results: ID and handle, the handle, or the entry. Inline, as the entry
  // hand-over of nearly every entry of a read.
  void GiveOrAccept(std::string_view id, std::string_view handle, const EntryFields& entry) {
    if (mode_ == ParseMode::PasteId) {
      GiveIdAndHandle(id, handle);
    } else if (mode_ == ParseMode::PasteHandle) {
      GiveHandle(handle);
    } else {
      Accept(entry);
    }
  }

  // The entry, as built or from its fields, to the acceptance path. A built entry is copied
  // into the buffer, whose room serves every entry; the fields view the line or values of the
  // rule, never the buffer.
  Acceptance Accept(std::string_view entry, EntryChecks checks = EntryChecks::Standard);
  Acceptance Accept(const EntryFields& entry, EntryChecks checks = EntryChecks::Standard) {
    return taker_.TakeFields(entry, entry_, checks);
  }
  // The same with the memo lines kept for an entry that is not refused.
  Acceptance AcceptWithPickMemo(std::string entry, std::string pick_memo);

  const std::optional<std::string>& PasteResult() const { return paste_result_; }
  bool IdOnly() const { return id_only_; }

 private:
  const ParseMode mode_;
  EntryTaker& taker_;
  std::string& entry_;
  std::optional<std::string> paste_result_;
  bool id_only_ = false;
};

// The parts of the carried state, one bit each.
// Bulletin and BulletinPending (BulletinHandlePending) only list rules change.
enum class Part : std::uint8_t { Header = 1, Text = 2, Title = 4, Bulletin = 8, BulletinPending = 16 };

template <Part... Parts>
inline constexpr std::uint8_t kPartBits = (std::uint8_t{0} | ... | static_cast<std::uint8_t>(Parts));

// The parts a state rule reads: only those its type names can be asked for.
template <Part... Parts>
class Reads {
 public:
  static constexpr std::uint8_t kBits = kPartBits<Parts...>;
  explicit Reads(const Carried& carried) : c_(carried) {}

  const std::string& Header() const requires((Parts == Part::Header) || ...) {
    return c_.PendingHeader;
  }
  const std::string& Text() const requires((Parts == Part::Text) || ...) { return c_.PendingText; }
  const std::optional<std::string>& Title() const requires((Parts == Part::Title) || ...) {
    return c_.BoardTitle;
  }

 private:
  const Carried& c_;
};

// The parts a state rule sets: only those its type names, and only to a value (a rule reads
// a part through Reads alone).
template <Part... Parts>
class Writes {
 public:
  static constexpr std::uint8_t kBits = kPartBits<Parts...>;
  explicit Writes(Carried& carried) : c_(carried) {}

  void SetHeader(std::string_view value) requires((Parts == Part::Header) || ...) {
    c_.PendingHeader.assign(value);
    written_ |= static_cast<std::uint8_t>(Part::Header);
  }
  void SetText(std::string_view value) requires((Parts == Part::Text) || ...) {
    c_.PendingText.assign(value);
    written_ |= static_cast<std::uint8_t>(Part::Text);
  }
  void SetTitle(std::optional<std::string> value) requires((Parts == Part::Title) || ...) {
    c_.BoardTitle = std::move(value);
    written_ |= static_cast<std::uint8_t>(Part::Title);
  }
  // The parts set so far.
  std::uint8_t Written() const { return written_; }

 private:
  Carried& c_;
  std::uint8_t written_ = 0;
};

// What a list rule works on: the list of its mode, and the parts of the carried state it may
// change (PendingText and the bulletin's parts). At the line's turn
// every part is known. A read that runs the rule ahead of its turn knows only the parts the
// block set before the line, and a list that only knows the block's own last lines: a rule
// asks for each part here, so that the read is told when it asked for one that is not known.
class InOrder {
 public:
  static constexpr std::uint8_t kAllParts = 0xFF;
  InOrder(CaptureList& of_mode, Carried& carried, std::uint8_t known = kAllParts)
      : list(of_mode), c_(carried), known_(known) {}

  CaptureList& list;

  const std::string& PendingText() { return Read(Part::Text).PendingText; }
  void SetPendingText(std::string_view value) { Write(Part::Text).PendingText.assign(value); }
  void ClearPendingText() { Write(Part::Text).PendingText.clear(); }
  std::int16_t BulletinHandlePending() { return Read(Part::BulletinPending).BulletinHandlePending; }
  void SetBulletinHandlePending(std::int16_t value) {
    Write(Part::BulletinPending).BulletinHandlePending = value;
  }
  const std::optional<BulletinListing>& Bulletin() { return Read(Part::Bulletin).Bulletin; }
  void SetBulletin(std::optional<BulletinListing> value) { Write(Part::Bulletin).Bulletin = std::move(value); }

  // A part was asked for that was not known; what the rule did is then void.
  bool ReadUnknown() const { return read_unknown_; }
  // The parts set so far.
  std::uint8_t Written() const { return written_; }

 private:
  const Carried& Read(Part part) {
    if ((known_ & static_cast<std::uint8_t>(part)) == 0) read_unknown_ = true;
    return c_;
  }
  // A part set is known from then on.
  Carried& Write(Part part) {
    written_ |= static_cast<std::uint8_t>(part);
    known_ |= static_cast<std::uint8_t>(part);
    return c_;
  }

  Carried& c_;
  std::uint8_t known_;
  std::uint8_t written_ = 0;
  bool read_unknown_ = false;
};

// Columns from..to of any text (at most Taken::kCapacity) as a value, without half characters
// at either end.
Taken TakeColumns(std::string_view s, int from, int to);

// The text after the first LF of a pasted text, up to its own line end: the line that
// follows the recognised one.
std::string_view FollowingLine(std::string_view pasted);

// The last `n` columns of a value (at most Taken::kCapacity); a double-byte character cut at
// the front leaves a blank.
Taken LastColumns(std::string_view value, int n);

// Keeps the full-width digits of `digit_text` (at most Taken::kCapacity of them) as half-width
// digits and right-aligns one or two of them in three columns ("  5", " 12").
ShortText<Taken::kCapacity> FullWidthDigitsToNumber(std::string_view digit_text);

// A time of "hh:mm" (at most five bytes) with ":00" after it, as the logs that give no seconds
// are read.
inline ShortText<8> WithSeconds(std::string_view hh_mm) {
  ShortText<8> time;
  time.Append(hh_mm).Append(":00");
  return time;
}

}  // namespace vorn::capture
