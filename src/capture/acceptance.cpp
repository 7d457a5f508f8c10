#include "capture/acceptance.h"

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
bool IsPlainId(std::string_view id) {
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

// Mode 2: a repeated ID fills the handle of its earlier line instead of being listed again.
// `entry` is the line as built, or as prepared with the same ID and, when it has one, the
// same handle columns; `id` its trimmed ID. Only a handle filled is read of the entry.
bool MergeWithListed(CaptureContext& ctx, std::string_view entry, std::string_view id,
                     EntryFacts facts) {
  CaptureList& list = ctx.capture_list;
  if (list.Count() == 0) return false;
  const auto k = list.FirstWithId(id);
  if (!k) return false;
  if (facts.has_handle && !list.HasHandle(*k)) {
    list.Replace(*k, WithHandle(list.Line(*k), text::Columns(entry, 17, 36), 84));
  }
  if (facts.bulletin) {
    // The bulletin handle line that follows fills the earlier line; it is found by the ID.
    ctx.state.PendingText = id;
    ctx.state.BulletinHandlePending = 1;
  }
  return true;
}

}  // namespace

bool MergeChangesNothing(EntryFacts facts, bool id_listed, bool first_has_handle) {
  return id_listed && !facts.bulletin && (first_has_handle || !facts.has_handle);
}

namespace {

// The marks of a read (not online): the ledger's handle for an entry without one, or the
// not-in-ledger mark.
void MarkByLedger(const ledger::Ledger& ledger, std::string& entry) {
  if (const auto found = ledger.FindById(CapturedId(entry))) {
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
  return EntryFacts{
      .has_handle = HasCapturedHandle(entry),
      .bulletin = mode == ParseMode::Merge && text::ContainsText(entry, Texts().nif_bulletin)};
}

std::optional<EntryFacts> PrepareEntry(const ledger::Ledger& ledger, ParseMode mode,
                                       std::string& entry, EntryChecks checks) {
  std::optional<EntryFacts> facts = CheckEntry(entry, mode, checks);
  if (facts && mode == ParseMode::All) MarkEntry(ledger, entry, *facts);
  return facts;
}

void MarkEntry(const ledger::Ledger& ledger, std::string& entry, EntryFacts& facts) {
  MarkByLedger(ledger, entry);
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

}  // namespace

Acceptance TakeEntry(CaptureContext& ctx, ParseMode mode, std::string_view entry,
                     EntryFacts facts) {
  return TakeEntry(ctx, mode, entry, CapturedId(entry), facts);
}

Acceptance TakeEntry(CaptureContext& ctx, ParseMode mode, std::string_view entry,
                     std::string_view id, EntryFacts facts) {
  if (mode == ParseMode::Merge && MergeWithListed(ctx, entry, id, facts)) return Acceptance::Merged;
  if (facts.marked) return ListEntry(ctx, mode, entry);
  // Marked, or looked up online, in CurrentLine, where a parse builds its entries.
  std::string& line = ctx.state.CurrentLine;
  if (entry.data() != line.data()) line.assign(entry);
  if (mode != ParseMode::Online) MarkByLedger(ctx.ledger, line);
  return ListEntry(ctx, mode, line);
}

Acceptance AcceptEntry(CaptureContext& ctx, ParseMode mode, std::string& entry,
                       EntryChecks checks) {
  const std::optional<EntryFacts> facts = CheckEntry(entry, mode, checks);
  if (!facts) return Acceptance::Refused;
  return TakeEntry(ctx, mode, entry, *facts);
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

// True when the line built of `fields` might hold `literal`: every byte of the line but its
// blanks is a byte of a field, so a line whose fields lack the literal's last byte cannot.
bool MayHold(const EntryFields& f, std::string_view literal) {
  const char last = literal.back();
  if (last == ' ') return true;
  for (const std::string_view field : {f.number, f.id, f.handle, f.date, f.time, f.label}) {
    if (field.find(last) != std::string_view::npos) return true;
  }
  return false;
}

// Mode 2 from the fields alone, with what the built line would give: Merged or Refused for an
// entry whose ID is listed, nullopt when the line must be built (an ID not yet listed, or a
// line that may be a bulletin entry's).
std::optional<Acceptance> MergeFields(CaptureContext& ctx, const EntryFields& f, EntryChecks checks) {
  const PlacedField<ledger::kIdWidth> id_field(f.id);
  const std::string_view id = text::Trim(id_field.View());
  CaptureList& list = ctx.capture_list;
  if (list.Count() == 0) return std::nullopt;
  const auto k = list.FirstWithId(id);
  if (!k || MayHold(f, Texts().nif_bulletin)) return std::nullopt;
  // The checks of PassesChecks on the line's columns: 8 is the ID's first, 4-6 the number's
  // ("JOB" is never cut), 7 is always blank.
  const PlacedField<ledger::kHandleWidth> handle(f.handle);
  const bool has_handle = handle.View().find_first_not_of(' ') != std::string_view::npos;
  if (id_field.View().empty() || id_field.View()[0] == ' ' || !IsPlainId(id)) {
    return Acceptance::Refused;
  }
  if (checks == EntryChecks::Standard && f.number.starts_with("JOB")) return Acceptance::Refused;
  if (checks == EntryChecks::ChatFirstMember && !has_handle) return Acceptance::Refused;
  if (has_handle && !list.HasHandle(*k)) list.Replace(*k, WithHandle(list.Line(*k), handle.View(), 84));
  return Acceptance::Merged;
}

}  // namespace

Acceptance AcceptEntry(CaptureContext& ctx, ParseMode mode, const EntryFields& fields,
                       std::string& buffer, EntryChecks checks) {
  if (mode == ParseMode::Merge) {
    if (const std::optional<Acceptance> merged = MergeFields(ctx, fields, checks)) return *merged;
  }
  BuildCaptureLine(buffer, fields);
  return AcceptEntry(ctx, mode, buffer, checks);
}

}  // namespace vorn::capture
