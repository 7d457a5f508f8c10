#include "capture/log_block.h"

#include <algorithm>
#include <cstring>

#include "capture/capture_line.h"
#include "capture/capture_parser.h"
#include "capture/column_id_hash.h"
#include "capture/line_splitter.h"

namespace vorn::capture {

// Entries of a line run ahead: checked and marked at once, and kept for the line's turn.
class LogBlock::Taker final : public EntryTaker {
 public:
  Taker(const ledger::Ledger& ledger, ParseMode mode, LogBlock& block)
      : ledger_(ledger), mode_(mode), block_(block) {}

  // While a list rule runs ahead: the parts it works on.
  void ForListRule(InOrder* state) { list_rule_ = state; }

  Acceptance Take(std::string& entry, EntryChecks checks) override {
    std::optional<EntryFacts> facts = PrepareEntry(ledger_, mode_, entry, checks);
    if (!facts) return Acceptance::Refused;
    std::string_view id = CapturedId(entry);
    const ListedIds::Known known =
        block_.listed_ != nullptr ? block_.listed_->Find(id) : ListedIds::Known::Nothing;
    if (const std::optional<Acceptance> passed = PassedOver(id, *facts, known)) {
      block_.passed_over_ = true;
      return *passed;
    }
    // Mode 2: an ID the takes before did not list is most likely listed at its turn, where its
    // marks would be made on the calling thread. The marks may move the entry's bytes.
    if (block_.listed_ != nullptr && known == ListedIds::Known::Nothing) {
      MarkEntry(ledger_, entry, *facts);
      id = CapturedId(entry);
    }
    Entry& kept = block_.entries_.emplace_back(Entry{ledger::IdIndex::HashOf(id),
                                                     static_cast<std::uint32_t>(block_.entry_bytes_.size()),
                                                     static_cast<std::uint16_t>(entry.size()), *facts,
                                                     static_cast<std::uint8_t>(id.size()),
                                                     entry.find('\n') != std::string::npos, {}});
    std::copy_n(id.data(), id.size(), kept.id.data());
    block_.entry_bytes_.append(entry).push_back('\n');
    return Acceptance::Listed;
  }
  // Only ID PICK lists keep memos, and they are not read in blocks.
  void KeepPickMemo(std::string) override {}

 private:
  // Mode 2: an entry whose merge changes nothing but the carried parts is kept no further. A
  // bulletin entry's merge sets PendingText and the bulletin's pending mark (as at its turn),
  // which only a list rule run ahead can carry.
  std::optional<Acceptance> PassedOver(std::string_view id, EntryFacts facts, ListedIds::Known known) const {
    if (block_.listed_ == nullptr || (facts.bulletin && list_rule_ == nullptr)) return std::nullopt;
    if (known != ListedIds::Known::Nothing) block_.list_has_lines_ = true;
    const bool with_handle = known == ListedIds::Known::ListedWithHandle;
    if (!facts.bulletin) {
      if (!MergeChangesNothing(facts, known != ListedIds::Known::Nothing, with_handle)) return std::nullopt;
      return Acceptance::Listed;
    }
    if (known == ListedIds::Known::Nothing || (facts.has_handle && !with_handle)) return std::nullopt;
    list_rule_->SetPendingText(id);
    list_rule_->SetBulletinHandlePending(1);
    return Acceptance::Merged;
  }

  const ledger::Ledger& ledger_;
  const ParseMode mode_;
  LogBlock& block_;
  InOrder* list_rule_ = nullptr;
};

// In mode 3 an entry that ran ahead is final when its turn comes. The entries of the lines
// between two taken in order lie end to end, each followed by a LF, and are listed in one call.
class LogBlock::Run {
 public:
  Run(std::string_view bytes, CaptureList& list) : bytes_(bytes), list_(list) {}

  void Add(const Line& line) {
    if (line.first != to_) List();
    if (count_ == 0) from_ = line.first;
    to_ = line.first + line.entry_bytes;
    count_ += line.entry_count;
  }
  void List() {
    if (count_ > 0) list_.AppendRun(bytes_.substr(from_, to_ - from_), count_);
    count_ = 0;
  }

 private:
  std::string_view bytes_;
  CaptureList& list_;
  size_t from_ = 0;
  size_t to_ = 0;
  int count_ = 0;
};

namespace {

constexpr auto kHeader = static_cast<std::uint8_t>(Part::Header);
constexpr auto kText = static_cast<std::uint8_t>(Part::Text);
constexpr auto kTitle = static_cast<std::uint8_t>(Part::Title);
constexpr auto kBulletin = static_cast<std::uint8_t>(Part::Bulletin);
constexpr auto kBulletinPending = static_cast<std::uint8_t>(Part::BulletinPending);
constexpr std::uint8_t kListRuleParts = kText | kBulletin | kBulletinPending;

}  // namespace

// The capture list as a list rule run ahead sees it. In mode 3 the entries that end it are
// known: those prepared since the last line kept for its turn. In mode 2 an entry may merge,
// and only what the takes before have told of the list's IDs is known (ListedIds). Whatever
// else the rule asks of it is not known, and the rule's outcome is then void. The count of the
// lines before is not known: the known ones are numbered from kFar, and the first line of an
// ID listed before is told as kFar - 1.
class LogBlock::Tail final : public CaptureList {
 public:
  Tail(const LogBlock& block, std::uint32_t begin)
      : block_(block), begin_(begin), own_(block.entries_.size()) {}

  bool Unknown() const { return unknown_; }
  // The entries before the line's own that the rule took back, the last first: taken out of
  // the block only once what the rule did is known to hold.
  size_t TakenBack() const { return taken_back_; }

  int Count() const override {
    if (Known() == 0 && !block_.list_has_lines_) unknown_ = true;
    return kFar + Known();
  }
  std::string_view Line(int k) const override {
    if (k < kFar || k - kFar >= Known()) {
      unknown_ = true;
      return {};
    }
    const auto i = static_cast<size_t>(k - kFar);
    const size_t before_own = Earlier();
    return block_.EntryText(block_.entries_[i < before_own ? begin_ + i : own_ + (i - before_own)]);
  }
  // Only an entry of a line before: a rule that takes back its own entry runs in order.
  void RemoveLast() override {
    if (unknown_ || Earlier() == 0 || block_.entries_.size() > own_) {
      unknown_ = true;
      return;
    }
    ++taken_back_;
  }
  void Append(std::string_view) override { unknown_ = true; }
  void AppendRun(std::string_view, int) override { unknown_ = true; }
  void Replace(int, std::string) override { unknown_ = true; }
  void RemoveFirst() override { unknown_ = true; }
  void Clear() override { unknown_ = true; }
  std::optional<int> FirstWithId(std::string_view trimmed_id) const override {
    found_ = block_.listed_ != nullptr ? block_.listed_->Find(trimmed_id) : ListedIds::Known::Nothing;
    if (found_ == ListedIds::Known::Nothing) {
      unknown_ = true;
      return std::nullopt;
    }
    return kFar - 1;
  }
  bool HasHandle(int k) const override {
    if (k == kFar - 1 && found_ == ListedIds::Known::ListedWithHandle) return true;
    unknown_ = true;
    return false;
  }

 private:
  static constexpr int kFar = 1 << 30;
  // The known entries before the line's own, less those taken back.
  size_t Earlier() const { return block_.listed_ != nullptr ? 0 : own_ - begin_ - taken_back_; }
  int Known() const {
    if (block_.listed_ != nullptr) return 0;
    return static_cast<int>(Earlier() + (block_.entries_.size() - own_));
  }

  const LogBlock& block_;
  const size_t begin_;
  const size_t own_;  // where the line's own entries begin
  size_t taken_back_ = 0;
  mutable ListedIds::Known found_ = ListedIds::Known::Nothing;  // by the last FirstWithId
  mutable bool unknown_ = false;
};

namespace {

// The parts that the rules among `candidates` that fit the line may set.
std::uint8_t MaySet(const ShapeFilter& filter, std::span<const RuleRow* const> rules,
                    const ShapeFilter::Line& line, std::uint64_t candidates) {
  std::uint8_t parts = 0;
  for (; candidates != 0; candidates &= candidates - 1) {
    const auto k = static_cast<size_t>(__builtin_ctzll(candidates));
    if (filter.Fits(k, line)) parts |= rules[k]->run.list ? kListRuleParts : rules[k]->run.writes;
  }
  return parts;
}

}  // namespace

void LogBlock::KeepChange(Line& line, std::uint8_t part, std::optional<std::string_view> value) {
  if (line.changes == 0) line.first_change = static_cast<std::uint32_t>(changes_.size());
  const std::string_view bytes = value.value_or(std::string_view());
  changes_.push_back({static_cast<std::uint32_t>(change_bytes_.size()),
                      static_cast<std::uint32_t>(bytes.size()), value.has_value()});
  change_bytes_.append(bytes);
  line.changes |= part;
}

void LogBlock::KeepChanges(Line& line, const Carried& now, std::uint8_t parts) {
  if ((parts & kHeader) != 0) KeepChange(line, kHeader, now.PendingHeader);
  if ((parts & kText) != 0) KeepChange(line, kText, now.PendingText);
  if ((parts & kTitle) != 0) {
    KeepChange(line, kTitle,
               now.BoardTitle ? std::optional<std::string_view>(*now.BoardTitle) : std::nullopt);
  }
  if ((parts & kBulletin) != 0) {
    KeepChange(line, kBulletin,
               now.Bulletin ? std::optional<std::string_view>(now.Bulletin->entry) : std::nullopt);
    if (now.Bulletin) KeepChange(line, kBulletin, now.Bulletin->listed_line);
  }
  if ((parts & kBulletinPending) != 0) {
    KeepChange(line, kBulletinPending,
               std::string_view(reinterpret_cast<const char*>(&now.BulletinHandlePending),
                                sizeof now.BulletinHandlePending));
  }
}

// What the line may set in order is not known afterwards, nor are PendingText and the bulletin's
// parts, which a merged bulletin entry sets, nor what its entries leave at the list's end. A
// title waits after the line only if one of its rules may leave one: a title that waited
// before it takes it.
void LogBlock::KeepInOrder(Known& known, Line& line, const RuleRow* row, std::uint64_t candidates) {
  line.kind = Kind::InOrder;
  line.first = static_cast<std::uint32_t>(in_order_.size());
  line.entry_count = 0;
  line.changes = 0;
  const std::uint8_t may_set = MaySet(filter_, rules_, ShapeFilter::Line(line.Text()), candidates);
  known.parts &= static_cast<std::uint8_t>(~(may_set | kListRuleParts | kTitle));
  known.tail_begin = static_cast<std::uint32_t>(entries_.size());
  if ((may_set & kTitle) == 0) {
    known.carried.BoardTitle.reset();
    known.parts |= kTitle;
  }
  InOrderLine& kept = in_order_.emplace_back(InOrderLine{candidates, {}, 0});
  if (row == nullptr) return;
  for (const int column : row->text.id_columns) {
    if (column == 0) continue;
    kept.id_hashes[kept.id_count++] = ColumnIdHash(line.Text(), column);
  }
}

bool LogBlock::RunAhead(const ledger::Ledger& ledger, const ReadSettings& settings, Known& known,
                        Line& line, const RuleRow& row, bool& declined) {
  Taker taker(ledger, settings.mode, *this);
  Given out(settings.mode, taker, entry_buffer_);
  const RuleInput in(line.Text(), settings.mode, settings.hp_van);
  std::uint8_t written = 0;
  const auto before = static_cast<std::uint32_t>(entries_.size());
  // The line's own entries follow those a list rule took back.
  std::uint32_t first = before;
  if (row.run.list) {
    if (!RunListRuleAhead(row, in, out, taker, known, written, declined, first)) return false;
  } else {
    declined = !row.run.step(in, known.carried, out, written);
  }
  if (declined) return true;
  // A bulletin entry merged in mode 2 sets PendingText when its line's turn comes, between
  // what the rule sets.
  if (settings.mode == ParseMode::Merge) {
    for (auto e = before; e < entries_.size(); ++e) {
      if (entries_[e].facts.bulletin) {
        entries_.resize(before);
        return false;
      }
    }
  }
  line.first = first;
  line.entry_count = static_cast<std::uint16_t>(entries_.size() - first);
  if (settings.mode == ParseMode::All && line.entry_count > 0) KeepListed(line);
  KeepChanges(line, known.carried, written);
  known.parts |= written;
  return true;
}

// The rule runs on copies, kept only when it asked for nothing that is not known. In mode 2
// that needs what the takes before have told of the list.
bool LogBlock::RunListRuleAhead(const RuleRow& row, const RuleInput& in, Given& out, Taker& taker,
                                Known& known, std::uint8_t& written, bool& declined,
                                std::uint32_t& first) {
  if (in.mode == ParseMode::Merge && listed_ == nullptr) return false;
  const size_t before = entries_.size();
  Carried parts = known.carried;
  Tail tail(*this, known.tail_begin);
  InOrder state(tail, parts, known.parts);
  taker.ForListRule(&state);
  declined = !row.run.list(in, state, out);
  taker.ForListRule(nullptr);
  if (state.ReadUnknown() || tail.Unknown()) {
    entries_.resize(before);
    return false;
  }
  for (size_t k = 1; k <= tail.TakenBack(); ++k) TakeBack(before - k);
  written = state.Written();
  known.carried = std::move(parts);
  first -= static_cast<std::uint32_t>(tail.TakenBack());
  return true;
}

// Entry `at` goes back: it is the last of the last kept line with entries, which lies after
// any line kept for its turn.
void LogBlock::TakeBack(size_t at) {
  size_t k = lines_.size();
  while (lines_[k - 1].entry_count == 0) --k;
  Line& line = lines_[k - 1];
  --line.entry_count;
  if (line.kind == Kind::Listed) {
    line.entry_bytes -= entries_[at].length + 1U;
    if (line.entry_count == 0) line.kind = Kind::Ahead;
  }
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
}

// A line whose entries hold no LF is listed in a run.
void LogBlock::KeepListed(Line& line) {
  const Entry* begin = &entries_[line.first];
  const Entry* end = begin + line.entry_count;
  if (std::any_of(begin, end, [](const Entry& e) { return e.lf_within; })) return;
  line.kind = Kind::Listed;
  line.first = begin->at;
  line.entry_bytes = end[-1].at + end[-1].length + 1 - begin->at;
}

// A listed line that changes nothing joins the listed line before it: the calling thread
// then goes through one line for many.
bool LogBlock::JoinedToLast(const Line& line) {
  if (line.kind != Kind::Listed || line.changes != 0 || lines_.empty()) return false;
  Line& before = lines_.back();
  if (before.kind != Kind::Listed || before.first + before.entry_bytes != line.first ||
      before.entry_count + line.entry_count > UINT16_MAX) {
    return false;
  }
  before.entry_bytes += line.entry_bytes;
  before.entry_count = static_cast<std::uint16_t>(before.entry_count + line.entry_count);
  return true;
}

bool LogBlock::Classify(const ledger::Ledger& ledger, const ReadSettings& settings, Known& known,
                        Line& line, std::uint64_t candidates) {
  bool declined = false;
  if ((known.parts & kTitle) == 0) {
    KeepInOrder(known, line, nullptr, candidates);
    return true;
  }
  if (known.carried.BoardTitle) {
    if (!RunAhead(ledger, settings, known, line, BoardTitleContinuation(), declined)) {
      KeepInOrder(known, line, nullptr, candidates);
    }
    return true;
  }
  const ShapeFilter::Line shaped(line.Text(), text);
  for (std::uint64_t left = candidates; left != 0; left &= left - 1) {
    const auto k = static_cast<size_t>(__builtin_ctzll(left));
    // The first fits: the candidates were cut to it.
    if (left != candidates && !filter_.Fits(k, shaped)) continue;
    const RuleRow& row = *rules_[k];
    // A list rule tells as it runs whether it asked for what is not known.
    const bool ahead = (row.run.list != nullptr || (row.run.reads & ~known.parts) == 0) &&
                       RunAhead(ledger, settings, known, line, row, declined);
    if (!ahead) {
      // The rules before it declined the line, whatever the state: they are not tried again.
      KeepInOrder(known, line, &row, left);
      return true;
    }
    if (!declined) return line.entry_count > 0 || line.changes != 0;
  }
  return false;
}

template <typename OnLine>
void LogBlock::SplitLines(OnLine on_line) {
  // Only a line begun in an earlier block, or the read's unfinished last one, lies in the
  // splitter's own buffer.
  size_t joined = 0;
  const auto own = [&](std::string_view piece) {
    joined_[joined] = piece;
    on_line(std::string_view(joined_[joined++]));
  };
  // A block may be prepared again: what it carried is kept.
  LineSplitter splitter(carried, after_cr);
  splitter.Feed(text, on_line, own);
  if (last) splitter.Finish(own);
}

// The index slots a line's look-ups read are larger than the cache: those of the IDs at the
// columns of the first rule that fits a line are fetched a few lines ahead of it.
template <typename Fetch, typename OnLine>
[[gnu::flatten]] void LogBlock::ForLinesAhead(Fetch fetch, OnLine on_line) {
  const ShapeFilter& filter = filter_;
  const auto rules = rules_;
  // The candidates are cut to those from the first rule that fits: the rules before it do not
  // take the line, and a line that none fits is passed over at once.
  const auto look_ahead = [&](std::string_view line, std::uint64_t left) {
    const ShapeFilter::Line shaped(line, text);
    for (; left != 0; left &= left - 1) {
      const auto k = static_cast<size_t>(__builtin_ctzll(left));
      if (!filter.Fits(k, shaped)) continue;
      for (const int from : rules[k]->text.id_columns) {
        if (from > 0) fetch(ColumnIdHash(line, from));
      }
      break;
    }
    return left;
  };
  // The lines on their way, in a ring: line i is looked at as it is split, kAhead lines
  // before it is taken, so its bytes are still near when it is. A block's lines kept whole
  // first came back from further away, and cost a store and a load each.
  constexpr size_t kAhead = 8;
  struct Waiting {
    std::string_view line;
    std::uint64_t candidates;
  };
  std::array<Waiting, kAhead> waiting;
  size_t count = 0;
  // A title waits only after a line a rule took, or from before the block, and in a log read
  // the line that follows takes it: the other lines that no rule fits change nothing and are
  // not kept.
  bool after_candidate = true;
  SplitLines([&](std::string_view line) {
    std::uint64_t candidates = filter.Candidates(line);
    if (candidates == 0 && !after_candidate) return;
    after_candidate = candidates != 0;
    if (candidates != 0) candidates = look_ahead(line, candidates);
    Waiting& slot = waiting[count++ % kAhead];
    if (count > kAhead) on_line(slot.line, slot.candidates);
    slot = {line, candidates};
  });
  for (size_t i = count > kAhead ? count - kAhead : 0; i < count; ++i) {
    on_line(waiting[i % kAhead].line, waiting[i % kAhead].candidates);
  }
}

void LogBlock::ParseInTurn(CaptureContext& ctx, ParseMode mode) {
  const auto fetch = [&ctx](std::uint64_t id_hash) {
    ctx.capture_list.PrefetchId(id_hash);
    ctx.ledger.PrefetchId(id_hash);
  };
  // Most lines of a log fit no rule, and change nothing unless a title waits for them: they
  // are passed over here, without a call.
  ForLinesAhead(fetch, [&](std::string_view line, std::uint64_t candidates) {
    if (candidates != 0 || ctx.state.BoardTitle) ParseCaptureLine(ctx, mode, line, candidates);
  });
}

void LogBlock::Prepare(const ledger::Ledger& ledger, const ReadSettings& settings,
                       const ListedIds* listed) {
  mode_ = settings.mode;
  listed_ = settings.mode == ParseMode::Merge ? listed : nullptr;
  passed_over_ = false;
  list_has_lines_ = false;
  lines_.clear();
  in_order_.clear();
  entry_bytes_.clear();
  entries_.clear();
  change_bytes_.clear();
  changes_.clear();
  failure_ = nullptr;
  try {
    // Nothing the blocks before left is known; a title of theirs may wait for the first line.
    Known known;
    // The capture list belongs to the calling thread: only the ledger's slots are fetched.
    const auto fetch = [&ledger, this](std::uint64_t id_hash) {
      ledger.PrefetchId(id_hash);
      if (listed_ != nullptr) listed_->Prefetch(id_hash);
    };
    ForLinesAhead(fetch, [&](std::string_view piece, std::uint64_t candidates) {
      // A line no rule fits changes nothing where no title may wait for it: it is passed over
      // here, without a call.
      if (candidates == 0 && (known.parts & kTitle) != 0 && !known.carried.BoardTitle) return;
      Line line{piece.data(), piece.size(), 0, 0, 0, 0, Kind::Ahead, 0};
      if (Classify(ledger, settings, known, line, candidates) && !JoinedToLast(line)) {
        lines_.push_back(line);
      }
    });
    DropOverwrittenChanges();
  } catch (...) {
    failure_ = std::current_exception();
  }
  listed_ = nullptr;
}

// A line run ahead sets its parts at its turn, but its entries read none there: only a line
// taken in order reads what the lines before it set, and what the block leaves. Most lines of a
// log set a part that a later line sets again first (a header line before each entry); they
// are not kept, nor a line left with nothing.
void LogBlock::DropOverwrittenChanges() {
  std::uint8_t set_later = 0;
  for (size_t i = lines_.size(); i-- > 0;) {
    Line& line = lines_[i];
    if (line.kind == Kind::InOrder) {
      set_later = 0;
      continue;
    }
    const std::uint8_t changes = line.changes;
    if ((changes & ~set_later) == 0) line.changes = 0;
    set_later |= changes;
  }
  std::erase_if(lines_, [](const Line& line) {
    return line.kind == Kind::Ahead && line.entry_count == 0 && line.changes == 0;
  });
}

[[gnu::always_inline]] inline void LogBlock::FetchAhead(CaptureContext& ctx, const Line& line,
                                                      const ListedIds* learnt) const {
  if (line.kind == Kind::Listed) {
    // Nothing is looked up for a run; its bytes, written by another thread, are read from
    // its end first.
    const char* at = entry_bytes_.data() + line.first;
    for (std::uint32_t k = 0; k < line.entry_bytes; k += 64) __builtin_prefetch(at + k);
    __builtin_prefetch(at + line.entry_bytes - 1);
    return;
  }
  if (line.kind == Kind::Ahead) {
    for (std::uint32_t e = 0; e < line.entry_count; ++e) {
      const Entry& entry = entries_[line.first + e];
      if (learnt != nullptr) learnt->Prefetch(entry.id_hash);
      // An entry spans two or three cache lines, written by another thread.
      const char* at = entry_bytes_.data() + entry.at;
      __builtin_prefetch(at);
      __builtin_prefetch(at + 64);
      __builtin_prefetch(at + entry.length - 1);
      ctx.capture_list.PrefetchId(entry.id_hash);
      if (!entry.facts.marked) ctx.ledger.PrefetchId(entry.id_hash);
    }
    return;
  }
  // The line's text too lies in another thread's cache.
  __builtin_prefetch(line.text);
  __builtin_prefetch(line.text + line.length - 1);
  const InOrderLine& in_order = in_order_[line.first];
  for (std::uint32_t k = 0; k < in_order.id_count; ++k) {
    ctx.capture_list.PrefetchId(in_order.id_hashes[k]);
    ctx.ledger.PrefetchId(in_order.id_hashes[k]);
  }
}

// The capture list's index and the ledger's are larger than the cache: the slots a few lines
// on are fetched while this line is taken.
void LogBlock::Take(CaptureContext& ctx, ListedIds* learnt) const {
  if (failure_) std::rethrow_exception(failure_);
  if (mode_ != ParseMode::Merge) learnt = nullptr;
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < lines_.size() && i < kAhead; ++i) FetchAhead(ctx, lines_[i], learnt);
  Carried& state = ctx.state;
  Run run(entry_bytes_, ctx.capture_list);
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i + kAhead < lines_.size()) FetchAhead(ctx, lines_[i + kAhead], learnt);
    const Line& line = lines_[i];
    if (line.kind == Kind::InOrder) {
      run.List();
      ParseCaptureLine(ctx, mode_, line.Text(), in_order_[line.first].candidates);
      continue;
    }
    if (line.kind == Kind::Listed) {
      run.Add(line);
    } else if (line.entry_count > 0) {
      run.List();
      for (std::uint32_t e = 0; e < line.entry_count; ++e) {
        const Entry& entry = entries_[line.first + e];
        TakeEntry(ctx, mode_, EntryText(entry), entry.Id(), entry.facts);
        // Merged or listed, its ID is listed now, and with the entry's handle if it has one.
        if (learnt != nullptr) learnt->Add(entry.Id(), entry.id_hash, entry.facts.has_handle);
      }
    }
    std::uint32_t change = line.first_change;
    if ((line.changes & kHeader) != 0) state.PendingHeader.assign(ChangeText(change++));
    if ((line.changes & kText) != 0) state.PendingText.assign(ChangeText(change++));
    if ((line.changes & kTitle) != 0) {
      if (changes_[change++].has_value) {
        state.BoardTitle.emplace(ChangeText(change - 1));
      } else {
        state.BoardTitle.reset();
      }
    }
    if ((line.changes & kBulletin) != 0) {
      if (changes_[change].has_value) {
        state.Bulletin.emplace(BulletinListing{std::string(ChangeText(change)),
                                               std::string(ChangeText(change + 1))});
        change += 2;
      } else {
        state.Bulletin.reset();
        ++change;
      }
    }
    if ((line.changes & kBulletinPending) != 0) {
      std::memcpy(&state.BulletinHandlePending, ChangeText(change).data(),
                  sizeof state.BulletinHandlePending);
    }
  }
  run.List();
}

}  // namespace vorn::capture
