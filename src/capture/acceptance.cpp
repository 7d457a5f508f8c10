#include "capture/acceptance.h"

#include <emmintrin.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "capture/capture_line.h"
#include "capture/capture_texts.h"
#include "ledger/file_io.h"
#include "ledger/settings_keys.h"
#include "text/byte_text.h"
#include "text/cp932.h"

namespace vorn::capture {
namespace {

constexpr int kOnlineListLimit = 500;

bool StartsAsNotInLedger(std::string_view entry) {
  return entry.starts_with(std::string_view(Texts().not_in_ledger).substr(0, 2));
}

// No blank (half- or full-width), control byte or double-byte character, in one pass over
// the ID's bytes: every byte before the first lead byte is a character of its own, so that
// lead byte starts a double-byte character unless it is the last byte. No trail byte is a
// blank or a control byte.
[[gnu::always_inline]] inline bool IsPlainId(std::string_view id) {
  if (id.size() == 8) {
    // Eight printable ASCII bytes, as most IDs are, told in one word: no high bit, no byte
    // below 0x21 (a byte under n shows in (x - n) & ~x & 0x80 when no high bit is set), and
    // no 0x7F (a zero of x ^ 0x7F).
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    std::uint64_t x;
    std::memcpy(&x, id.data(), 8);
    const std::uint64_t del = x ^ (kOnes * 0x7F);
    if ((x & kHigh) == 0 && ((x - kOnes * 0x21) & ~x & kHigh) == 0 &&
        ((del - kOnes) & ~del & kHigh) == 0) {
      return true;
    }
  }
  for (size_t i = 0; i < id.size(); ++i) {
    const auto c = static_cast<unsigned char>(id[i]);
    if (c <= 0x20 || c == 0x7F) return false;
    if (text::IsLeadByte(c)) return i + 1 == id.size();
  }
  return true;
}

bool PassesChecks(std::string_view entry, EntryChecks checks) {
  if (!text::ColumnExists(entry, 8) || text::ColumnIsBlank(entry, 8)) return false;
  if (!IsPlainId(CapturedId(entry))) return false;
  if (checks == EntryChecks::Standard) {
    if (text::ColumnsAre(entry, 4, "JOB")) return false;
    if (!text::ColumnIsBlank(entry, 7)) return false;
  }
  if (checks == EntryChecks::ChatFirstMember && !HasCapturedHandle(entry)) return false;
  return true;
}

// Mode 2: the list's first line with `id`, which a repeated ID fills the handle of instead of
// being listed again; nullopt in the other modes. An empty list is not indexed.
std::optional<int> ListedAt(CaptureContext& ctx, ParseMode mode, std::string_view id) {
  if (mode != ParseMode::Merge || ctx.capture_list.Count() == 0) return std::nullopt;
  return ctx.capture_list.FirstWithId(id);
}

// Listed line k, which has none, gets `handle` (its field's columns, padding and all). Most
// listed lines have one: the caller asks first, inline.
void FillHandle(CaptureList& list, int k, std::string_view handle) {
  list.Replace(k, WithHandle(list.Line(k), handle, 84));
}

// The merge with listed line k. `entry` is the line as built, or as prepared with the same ID
// and, when it has one, the same handle columns; `id` its trimmed ID. Only a handle filled is
// read of the entry.
void MergeWithListed(CaptureContext& ctx, int k, std::string_view entry, std::string_view id,
                     EntryFacts facts) {
  if (facts.has_handle && !ctx.capture_list.HasHandle(k)) {
    FillHandle(ctx.capture_list, k, text::Columns(entry, 17, 36));
  }
  if (facts.bulletin) {
    // The bulletin handle line that follows fills the earlier line; it is found by the ID.
    ctx.state.PendingText = id;
    ctx.state.BulletinHandlePending = 1;
  }
}

// The facts of an entry that passed the checks. Only a merge with a listed line reads whether
// it is a bulletin entry.
EntryFacts FactsOf(std::string_view entry, bool bulletin_matters) {
  return EntryFacts{
      .has_handle = HasCapturedHandle(entry),
      .bulletin = bulletin_matters && text::ContainsText(entry, Texts().nif_bulletin)};
}

}  // namespace

bool MergeChangesNothing(EntryFacts facts, bool id_listed, bool first_has_handle) {
  return id_listed && !facts.bulletin && (first_has_handle || !facts.has_handle);
}

namespace {

// The marks of a read (not online) by the ledger's record `found` of the entry's ID: the
// record's handle for an entry without one, or the not-in-ledger mark.
void MarkByLedger(const ledger::Ledger& ledger, std::optional<int> found, std::string& entry) {
  if (found) {
    if (!HasCapturedHandle(entry)) PutHandle(entry, ledger.Record(*found).Handle(), 84);
    return;
  }
  MarkShortForm(entry, Texts().not_in_ledger, 85);
}

void SwitchAutoSaveOff(CaptureContext& ctx) {
  ctx.options.AutoSave = 0;
  ctx.settings.Write(ledger::keys::AutoSave, 0);
  if (ctx.auto_save_switched_off) ctx.auto_save_switched_off();
  ctx.prompter.Warn(ledger::messages::LedgerFull(ctx.ledger.DataFileName()));
}

}  // namespace

void LookUpCapturedId(CaptureContext& ctx) {
  std::string& entry = ctx.state.CurrentLine;
  ctx.state.CaptureNote = text::Trim(text::Columns(entry, 58, 87));
  if (const auto found = ctx.ledger.FindById(CapturedId(entry))) {
    // Online a known ID shows its registration date and memo.
    const ledger::IdRecord& record = ctx.ledger.Record(*found);
    const bool no_handle = !HasCapturedHandle(entry);
    std::string known = text::FixedField(text::Columns(entry, 1, no_handle ? 16 : 37),
                                         no_handle ? 16 : 37);
    if (no_handle) known.append(record.Handle()).push_back(' ');
    known.append(record.Date()).push_back(' ');
    known.append(record.Memo());
    entry = std::move(known);
    return;
  }
  const std::string& mark = Texts().not_in_ledger;
  if (!ctx.options.AutoSave) {
    MarkShortForm(entry, mark, ctx.options.AutoSaveData ? 85 : 37);
  } else if (ctx.ledger.RecordCount() >= ledger::kMaxRecords) {
    SwitchAutoSaveOff(ctx);
    MarkShortForm(entry, mark, 37);
  } else {
    MarkShortForm(entry, mark, 85);
  }
}

bool RegisterCapturedEntry(CaptureContext& ctx) {
  std::string& entry = ctx.state.CurrentLine;
  if (ctx.ledger.RecordCount() >= ledger::kMaxRecords) return false;
  const auto record = ledger::IdRecord::Make(CapturedId(entry), CapturedHandle(entry),
                                             CapturedLabel(entry), "0",
                                             text::DateStamp(ctx.clock.Now()));
  if (!ctx.ledger.AppendRecord(record)) return false;
  MarkShortForm(entry, Texts().registered, ctx.options.AutoSaveData ? 85 : 37);
  return true;
}

void AppendCaptureNote(CaptureContext& ctx) {
  std::string& entry = ctx.state.CurrentLine;
  if (const auto path = ctx.ledger.DetailFilePath(CapturedId(entry))) {
    std::string note = text::DateStamp(ctx.clock.Now());
    note.append("   ").append(text::FixedField(text::Columns(entry, 17, 36), 20));
    note.append("   ").append(ctx.state.CaptureNote).append("\r\n");
    if (!ctx.ledger.AppendNote(*path, note)) {
      ctx.prompter.Warn(ledger::messages::NotesNotWritten(1, path->string() + "\n" + ledger::ErrorText(errno)));
    }
  }
  ctx.state.CaptureNote.clear();
  entry = std::string(text::TrimRight(text::Columns(entry, 1, 37)));
}

std::optional<EntryFacts> CheckEntry(std::string_view entry, ParseMode mode, EntryChecks checks) {
  if (!PassesChecks(entry, checks)) return std::nullopt;
  return FactsOf(entry, mode == ParseMode::Merge);
}

std::optional<EntryFacts> PrepareEntry(const ledger::Ledger& ledger, ParseMode mode,
                                       std::string& entry, EntryChecks checks) {
  std::optional<EntryFacts> facts = CheckEntry(entry, mode, checks);
  if (facts && mode == ParseMode::All) MarkEntry(ledger, entry, *facts);
  return facts;
}

void MarkEntry(const ledger::Ledger& ledger, std::string& entry, EntryFacts& facts) {
  MarkByLedger(ledger, ledger.FindByTrimmedId(CapturedId(entry)), entry);
  facts.marked = true;
}

namespace {

// The last step of every entry that is not merged: online the look-up and the options, then
// the listing.
Acceptance ListEntry(CaptureContext& ctx, ParseMode mode, std::string_view entry_text) {
  if (mode != ParseMode::Online) {
    ctx.capture_list.Append(entry_text);
    return Acceptance::Listed;
  }
  std::string& entry = ctx.state.CurrentLine;
  LookUpCapturedId(ctx);
  if (ctx.options.ReOnly && StartsAsNotInLedger(entry)) return Acceptance::Dropped;
  if (ctx.options.AutoSave && StartsAsNotInLedger(entry) && HasCapturedHandle(entry)) {
    RegisterCapturedEntry(ctx);
  }
  if (ctx.options.AutoSaveData && !StartsAsNotInLedger(entry) &&
      !text::ContainsBlank(CapturedId(entry))) {
    AppendCaptureNote(ctx);
  }
  CaptureList& list = ctx.online_list;
  list.Append(entry);
  entry.clear();
  while (list.Count() > kOnlineListLimit) list.RemoveFirst();
  return Acceptance::Listed;
}

// A checked entry after the merge's look-up: `first` is the listed line of its ID, if any.
Acceptance TakeLookedUp(CaptureContext& ctx, ParseMode mode, std::string_view entry,
                        std::string_view id, EntryFacts facts, std::optional<int> first) {
  if (first) {
    MergeWithListed(ctx, *first, entry, id, facts);
    return Acceptance::Merged;
  }
  if (facts.marked) return ListEntry(ctx, mode, entry);
  // Looked up first: `id` may view the entry, which CurrentLine is about to take.
  const std::optional<int> found =
      mode == ParseMode::Online ? std::nullopt : ctx.ledger.FindByTrimmedId(id);
  // Marked, or looked up online, in CurrentLine, where a parse builds its entries.
  std::string& line = ctx.state.CurrentLine;
  if (entry.data() != line.data()) line.assign(entry);
  if (mode != ParseMode::Online) MarkByLedger(ctx.ledger, found, line);
  return ListEntry(ctx, mode, line);
}

}  // namespace

Acceptance TakeEntry(CaptureContext& ctx, ParseMode mode, std::string_view entry,
                     EntryFacts facts) {
  return TakeEntry(ctx, mode, entry, CapturedId(entry), facts);
}

Acceptance TakeEntry(CaptureContext& ctx, ParseMode mode, std::string_view entry,
                     std::string_view id, EntryFacts facts) {
  return TakeLookedUp(ctx, mode, entry, id, facts, ListedAt(ctx, mode, id));
}

Acceptance AcceptEntry(CaptureContext& ctx, ParseMode mode, std::string& entry,
                       EntryChecks checks) {
  if (!PassesChecks(entry, checks)) return Acceptance::Refused;
  const std::string_view id = CapturedId(entry);
  const std::optional<int> first = ListedAt(ctx, mode, id);
  return TakeLookedUp(ctx, mode, entry, id, FactsOf(entry, first.has_value()), first);
}

namespace {

// A field's value as it would stand in the built line, padding aside: the value itself when
// it fits its width, else the value cut as the line would cut it.
template <size_t Width>
class PlacedField {
 public:
  explicit PlacedField(std::string_view value) : view_(value) {
    if (value.size() <= Width) return;
    cut_.fill(' ');
    PutField(cut_.data(), value, static_cast<int>(Width));
    view_ = {cut_.data(), Width};
  }
  std::string_view View() const { return view_; }

 private:
  std::string_view view_;
  std::array<char, Width> cut_;
};

// Not zero when a byte of `s` equals the byte `c` repeats: the field is compared sixteen bytes
// at a time from loads that may overlap (every byte of each load is a byte of `s`). A field is
// a few bytes to a few dozen, and a library search in each of the six fields of nearly every
// entry of a merge was a tenth of its acceptance.
[[gnu::always_inline]] inline std::uint64_t BytesEqual(std::string_view s, __m128i c) {
  const char* p = s.data();
  const size_t n = s.size();
  const auto equal = [c](__m128i bytes) {
    return static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, c)));
  };
  const auto load = [p](size_t at, auto word) {
    std::memcpy(&word, p + at, sizeof word);
    return static_cast<std::uint64_t>(word);
  };
  const auto words = [](std::uint64_t high, std::uint64_t low) {
    return _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
  };
  if (n >= 16) {
    const auto at = [p](size_t i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)); };
    std::uint64_t found = equal(at(n - 16));
    for (size_t i = 0; i + 16 < n; i += 16) found |= equal(at(i));
    return found;
  }
  if (n >= 8) return equal(words(load(n - 8, std::uint64_t{}), load(0, std::uint64_t{})));
  if (n >= 4) {
    const std::uint64_t word = load(0, std::uint32_t{}) | load(n - 4, std::uint32_t{}) << 32;
    return equal(words(word, word));
  }
  if (n >= 2) {
    const std::uint64_t half = load(0, std::uint16_t{}) | load(n - 2, std::uint16_t{}) << 16;
    return equal(words(half | half << 32, half | half << 32));
  }
  return n == 1 ? equal(_mm_set1_epi8(p[0])) : 0;
}

// True when the line built of `fields` might hold `literal`: every byte of the line but its
// blanks is a byte of a field, so a line whose fields lack the literal's last byte cannot.
bool MayHold(const EntryFields& f, std::string_view literal) {
  const char last = literal.back();
  if (last == ' ') return true;
  const __m128i c = _mm_set1_epi8(last);
  return (BytesEqual(f.number, c) | BytesEqual(f.id, c) | BytesEqual(f.handle, c) |
          BytesEqual(f.date, c) | BytesEqual(f.time, c) | BytesEqual(f.label, c)) != 0;
}

// The ID's field as the line would hold it, trimmed: most IDs fill it, with no blank to trim.
std::string_view TrimmedId(std::string_view placed) {
  if (!placed.empty() && placed.front() != ' ' && placed.back() != ' ') return placed;
  return text::Trim(placed);
}

// The checks of PassesChecks on the columns the fields would fill: 8 is the ID's first, 4-6 the
// number's ("JOB" is never cut), 7 is always blank. `placed_id` is the ID's field as the line
// would hold it, padding aside, and `id` that trimmed.
bool FieldsPass(const EntryFields& f, std::string_view placed_id, std::string_view id,
                bool has_handle, EntryChecks checks) {
  if (placed_id.empty() || placed_id[0] == ' ' || !IsPlainId(id)) return false;
  if (checks == EntryChecks::Standard && f.number.starts_with("JOB")) return false;
  if (checks == EntryChecks::ChatFirstMember && !has_handle) return false;
  return true;
}

}  // namespace

// The checks are made on the fields, before the line is built. In mode 2 most entries of a
// long log are of a listed ID: they are merged unbuilt unless the line may be a bulletin
// entry's. Any other entry is built and taken without a second look-up.
Acceptance AcceptEntry(CaptureContext& ctx, ParseMode mode, const EntryFields& fields,
                       std::string& buffer, EntryChecks checks) {
  const PlacedField<ledger::kIdWidth> id_field(fields.id);
  const std::string_view id = TrimmedId(id_field.View());
  const PlacedField<ledger::kHandleWidth> handle(fields.handle);
  const bool has_handle = handle.View().find_first_not_of(' ') != std::string_view::npos;
  if (!FieldsPass(fields, id_field.View(), id, has_handle, checks)) return Acceptance::Refused;
  const std::optional<int> first = ListedAt(ctx, mode, id);
  const bool bulletin_matters = first && MayHold(fields, Texts().nif_bulletin);
  if (first && !bulletin_matters) {
    if (has_handle && !ctx.capture_list.HasHandle(*first)) FillHandle(ctx.capture_list, *first, handle.View());
    return Acceptance::Merged;
  }
  BuildCaptureLine(buffer, fields);
  const EntryFacts facts{
      .has_handle = has_handle,
      .bulletin = bulletin_matters && text::ContainsText(buffer, Texts().nif_bulletin)};
  return TakeLookedUp(ctx, mode, buffer, id, facts, first);
}

}  // namespace vorn::capture
