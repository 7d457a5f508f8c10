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
    block_.entries_.push_back({static_cast<std::uint32_t>(block_.entry_bytes_.size()),
                               static_cast<std::uint32_t>(entry.size()),
                               ledger::IdIndex::HashOf(CapturedId(entry)), facts});
    block_.entry_bytes_.append(entry);
    return Acceptance::Listed;
  }

 private:
  const ledger::Ledger& ledger_;
  LogBlock& block_;
};

bool LogBlock::Classify(CaptureContext& scratch, Line& line) {
  const ShapeFilter& filter = LogRuleFilter();
  const auto rules = LogRules();
  const ShapeFilter::Line shaped(line.text);
  for (std::uint64_t left = line.candidates; left != 0; left &= left - 1) {
    const auto k = static_cast<size_t>(__builtin_ctzll(left));
    if (!filter.Fits(k, shaped)) continue;
    const NamedRule* rule = rules[k];
    if (!rule->line_only) {
      line.kind = Kind::InOrder;
      for (const int from : rule->id_columns) {
        if (from == 0) continue;
        const std::string_view id = text::Trim(text::Columns(line.text, from, from + 7));
        line.id_hashes[line.entry_count++] = ledger::IdIndex::HashOf(id);
      }
      return true;
    }
    const auto before = static_cast<std::uint32_t>(entries_.size());
    Sink sink(scratch.ledger, *this);
    LineParse p(scratch, line.text, line.candidates, sink);
    if (rule->apply(p)) {
      line.first_entry = before;
      line.entry_count = static_cast<std::uint32_t>(entries_.size()) - before;
      return line.entry_count > 0;
    }
    // A rule that declines a line gives nothing for it.
    entries_.resize(before);
  }
  return false;
}

void LogBlock::Prepare(CaptureContext& scratch) {
  lines_.clear();
  entry_bytes_.clear();
  entries_.clear();
  failure_ = nullptr;
  try {
    const ShapeFilter& filter = LogRuleFilter();
    size_t joined = 0;
    bool order_matters = true;
    const auto on_line = [&](std::string_view piece) {
      // Only a line begun in an earlier block, or the read's unfinished last one, lies in
      // the splitter's own buffer.
      if (piece.data() < text.data() || piece.data() >= text.data() + text.size()) {
        joined_[joined] = piece;
        piece = joined_[joined++];
      }
      Line line{piece, filter.Candidates(piece), {}, 0, 0, Kind::Prepared};
      const bool kept = line.candidates != 0 && Classify(scratch, line);
      if (kept || order_matters) lines_.push_back(line);
      order_matters = line.kind == Kind::InOrder;
    };
    LineSplitter splitter(std::move(carried), after_cr);
    splitter.Feed(text, on_line);
    if (last) splitter.Finish(on_line);
  } catch (...) {
    failure_ = std::current_exception();
  }
}

void LogBlock::FetchAhead(CaptureContext& ctx, const Line& line) const {
  if (line.kind == Kind::Prepared) {
    for (std::uint32_t e = 0; e < line.entry_count; ++e) {
      const Entry& entry = entries_[line.first_entry + e];
      __builtin_prefetch(entry_bytes_.data() + entry.at);
      ctx.capture_list.PrefetchId(entry.id_hash);
    }
    return;
  }
  for (std::uint32_t k = 0; k < line.entry_count; ++k) {
    ctx.capture_list.PrefetchId(line.id_hashes[k]);
    ctx.ledger.PrefetchId(line.id_hashes[k]);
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
    // A board title waiting for its handle line takes whatever line comes next.
    if (line.kind == Kind::InOrder || ctx.state.PendingHeader == kBoardTitleMarker) {
      ParseCaptureLine(ctx, line.text, line.candidates);
      continue;
    }
    for (std::uint32_t e = 0; e < line.entry_count; ++e) {
      const Entry& entry = entries_[line.first_entry + e];
      AcceptPreparedEntry(ctx, EntryText(entry), entry.facts);
    }
  }
}

}  // namespace vorn::capture
