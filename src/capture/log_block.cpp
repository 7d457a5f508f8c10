#include "capture/log_block.h"

#include "capture/capture_line.h"
#include "capture/capture_parser.h"
#include "capture/line_splitter.h"
#include "text/byte_text.h"

namespace vorn::capture {

class LogBlock::Sink final : public EntrySink {
 public:
  Sink(const ledger::Ledger& ledger, LogBlock& block) : ledger_(ledger), block_(block) {}

  Acceptance Take(std::string& entry, EntryChecks checks) override {
    MergeFacts facts;
    if (!PrepareFileEntry(ledger_, entry, checks, facts)) return Acceptance::Refused;
    block_.entries_.push_back({ledger::IdIndex::HashOf(CapturedId(entry)),
                               static_cast<std::uint32_t>(block_.entry_bytes_.size()),
                               static_cast<std::uint16_t>(entry.size()), facts});
    block_.entry_bytes_.append(entry);
    return Acceptance::Listed;
  }

 private:
  const ledger::Ledger& ledger_;
  LogBlock& block_;
};

namespace {

using state_part::kPendingHeader;
using state_part::kPendingText;

// Held by a part of the scratch state that is not known. No line holds a LF, so no rule run
// ahead writes it.
constexpr std::string_view kUnknown = "\n?\n";

bool Known(const CaptureState& st, std::uint8_t parts) {
  if ((parts & state_part::kBulletin) != 0) return false;
  if ((parts & kPendingHeader) != 0 && st.PendingHeader == kUnknown) return false;
  if ((parts & kPendingText) != 0 && st.PendingText == kUnknown) return false;
  return true;
}

void Forget(CaptureState& st, std::uint8_t parts) {
  if ((parts & kPendingHeader) != 0) st.PendingHeader = kUnknown;
  if ((parts & kPendingText) != 0) st.PendingText = kUnknown;
}

}  // namespace

void LogBlock::KeepChange(Line& line, std::uint8_t part, const std::string& value) {
  if (line.changes == 0) line.first_change = static_cast<std::uint32_t>(changes_.size());
  changes_.push_back({static_cast<std::uint32_t>(change_bytes_.size()),
                      static_cast<std::uint32_t>(value.size())});
  change_bytes_.append(value);
  line.changes |= part;
}

template <typename Apply>
LogBlock::Outcome LogBlock::RunAhead(CaptureContext& scratch, Line& line,
                                     std::uint64_t candidates, StateUse use, Apply apply) {
  CaptureState& local = scratch.state;
  if (!Known(local, use.reads)) return Outcome::NotAhead;
  const auto before = static_cast<std::uint32_t>(entries_.size());
  Sink sink(scratch.ledger, *this);
  LineParse p(scratch, line.Text(), candidates, sink);
  // A rule declines a line before it changes anything.
  if (!apply(p)) {
    entries_.resize(before);
    return Outcome::Declined;
  }
  // A bulletin entry merged in mode 2 sets PendingText when its line's turn comes.
  if (local.CallMode == call_mode::kFileMerge) {
    for (auto e = before; e < entries_.size(); ++e) {
      if (entries_[e].facts.bulletin) {
        entries_.resize(before);
        return Outcome::NotAhead;
      }
    }
  }
  line.first = before;
  line.entry_count = static_cast<std::uint16_t>(entries_.size() - before);
  if ((use.writes & kPendingHeader) != 0 && Known(local, kPendingHeader)) {
    KeepChange(line, kPendingHeader, local.PendingHeader);
  }
  if ((use.writes & kPendingText) != 0 && Known(local, kPendingText)) {
    KeepChange(line, kPendingText, local.PendingText);
  }
  return Outcome::Done;
}

// What the line may change in order is not known afterwards, and a merged entry may set
// PendingText. Without a rule, the line completes a board title.
void LogBlock::RunInOrder(CaptureContext& scratch, Line& line, const NamedRule* rule,
                          std::uint64_t from) {
  line.kind = Kind::InOrder;
  line.first = static_cast<std::uint32_t>(in_order_.size());
  line.entry_count = 0;
  line.changes = 0;
  Forget(scratch.state, (rule ? rule->state.writes : kBoardTitleContinuation.writes) | kPendingText);
  InOrderLine& kept = in_order_.emplace_back(InOrderLine{from, {}, 0});
  if (rule == nullptr) return;
  for (const int column : rule->id_columns) {
    if (column == 0) continue;
    const std::string_view id = text::Trim(text::Columns(line.Text(), column, column + 7));
    kept.id_hashes[kept.id_count++] = ledger::IdIndex::HashOf(id);
  }
}

bool LogBlock::Classify(CaptureContext& scratch, Line& line, std::uint64_t candidates,
                        bool may_complete_title, bool& leaves_title_possible) {
  leaves_title_possible = false;
  if (!may_complete_title && scratch.state.PendingHeader == kBoardTitleMarker) {
    const auto continuation = [](LineParse& p) { return ContinueBoardTitle(p); };
    if (RunAhead(scratch, line, candidates, kBoardTitleContinuation, continuation) !=
        Outcome::Done) {
      RunInOrder(scratch, line, nullptr, candidates);
    }
    return true;
  }
  const ShapeFilter& filter = LogRuleFilter();
  const auto rules = LogRules();
  const ShapeFilter::Line shaped(line.Text());
  for (std::uint64_t left = candidates; left != 0; left &= left - 1) {
    const auto k = static_cast<size_t>(__builtin_ctzll(left));
    if (!filter.Fits(k, shaped)) continue;
    const NamedRule* rule = rules[k];
    // Where a title of the line before may wait, only what changes no state runs ahead.
    const Outcome outcome = may_complete_title && rule->state != kLineOnly
                                ? Outcome::NotAhead
                                : RunAhead(scratch, line, left, rule->state, rule->apply);
    if (outcome == Outcome::Declined) continue;
    if (outcome == Outcome::NotAhead) {
      // The rules before it gave nothing for the line, whatever the state: they are not
      // tried again in order.
      RunInOrder(scratch, line, rule, left);
      leaves_title_possible = (rule->state.writes & kPendingHeader) != 0;
    }
    return line.kind == Kind::InOrder || line.entry_count > 0 || line.changes != 0;
  }
  return false;
}

void LogBlock::Prepare(CaptureContext& scratch) {
  lines_.clear();
  in_order_.clear();
  entry_bytes_.clear();
  entries_.clear();
  change_bytes_.clear();
  changes_.clear();
  failure_ = nullptr;
  CaptureState& local = scratch.state;
  Forget(local, kPendingHeader | kPendingText);
  try {
    const ShapeFilter& filter = LogRuleFilter();
    size_t joined = 0;
    // The first line may complete a board title of the block before.
    bool may_complete_title = true;
    const auto on_line = [&](std::string_view piece) {
      // Only a line begun in an earlier block, or the read's unfinished last one, lies in
      // the splitter's own buffer.
      if (piece.data() < text.data() || piece.data() >= text.data() + text.size()) {
        joined_[joined] = piece;
        piece = joined_[joined++];
      }
      Line line{piece.data(), piece.size(), 0, 0, 0, 0, Kind::Ahead};
      bool leaves_title_possible = false;
      const bool kept = Classify(scratch, line, filter.Candidates(piece), may_complete_title,
                                 leaves_title_possible);
      // Where a title may wait, both parts are unknown already: a title's handle line run in
      // order changes nothing that is known.
      if (kept || may_complete_title) lines_.push_back(line);
      may_complete_title = leaves_title_possible;
    };
    LineSplitter splitter(std::move(carried), after_cr);
    splitter.Feed(text, on_line);
    if (last) splitter.Finish(on_line);
  } catch (...) {
    failure_ = std::current_exception();
  }
}

void LogBlock::FetchAhead(CaptureContext& ctx, const Line& line) const {
  if (line.kind == Kind::Ahead) {
    for (std::uint32_t e = 0; e < line.entry_count; ++e) {
      const Entry& entry = entries_[line.first + e];
      // An entry spans two or three cache lines, written by another thread.
      const char* at = entry_bytes_.data() + entry.at;
      __builtin_prefetch(at);
      __builtin_prefetch(at + 64);
      __builtin_prefetch(at + entry.length - 1);
      ctx.capture_list.PrefetchId(entry.id_hash);
    }
    return;
  }
  const InOrderLine& in_order = in_order_[line.first];
  for (std::uint32_t k = 0; k < in_order.id_count; ++k) {
    ctx.capture_list.PrefetchId(in_order.id_hashes[k]);
    ctx.ledger.PrefetchId(in_order.id_hashes[k]);
  }
}

// The capture list's index and the ledger's are larger than the cache: the slots a few lines
// on are fetched while this line is taken.
void LogBlock::Take(CaptureContext& ctx) const {
  if (failure_) std::rethrow_exception(failure_);
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < lines_.size() && i < kAhead; ++i) FetchAhead(ctx, lines_[i]);
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i + kAhead < lines_.size()) FetchAhead(ctx, lines_[i + kAhead]);
    const Line& line = lines_[i];
    if (line.kind == Kind::InOrder) {
      ParseCaptureLine(ctx, line.Text(), in_order_[line.first].candidates);
      continue;
    }
    if (ctx.state.PendingHeader == kBoardTitleMarker) {
      // A board title waiting for its handle line takes whatever line comes next, before
      // any rule.
      ParseCaptureLine(ctx, line.Text());
      continue;
    }
    for (std::uint32_t e = 0; e < line.entry_count; ++e) {
      const Entry& entry = entries_[line.first + e];
      AcceptPreparedEntry(ctx, EntryText(entry), entry.facts);
    }
    std::uint32_t change = line.first_change;
    if ((line.changes & state_part::kPendingHeader) != 0) {
      ctx.state.PendingHeader.assign(ChangeText(change++));
    }
    if ((line.changes & state_part::kPendingText) != 0) ctx.state.PendingText.assign(ChangeText(change));
  }
}

}  // namespace vorn::capture
