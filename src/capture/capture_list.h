// The capture list and the online list as the parser sees them: lines of cp932 text. The
// windows plug in their models, the command-line program a plain vector.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/capture_line.h"
#include "ledger/id_index.h"

namespace vorn::capture {

class CaptureList {
 public:
  virtual ~CaptureList() = default;
  virtual int Count() const = 0;
  // Line k, 0-based; the view lasts until the list next changes.
  virtual std::string_view Line(int k) const = 0;
  // The line is copied; the caller keeps its buffer for the next one.
  virtual void Append(std::string_view line) = 0;
  // `count` lines one after another, each followed by a LF and holding none: the same as
  // appending each in turn (which is what this does unless a list does better).
  virtual void AppendRun(std::string_view lines, int count);
  virtual void Replace(int k, std::string line) = 0;
  virtual void RemoveFirst() = 0;
  virtual void RemoveLast() = 0;
  virtual void Clear() = 0;
  // Room for about `lines` lines, so that a long read does not move the list as it grows.
  virtual void Reserve(size_t /*lines*/) {}
  // The first line whose trimmed columns 8-15 equal `trimmed_id`.
  virtual std::optional<int> FirstWithId(std::string_view trimmed_id) const = 0;
  // True when line k has a handle (trimmed columns 17-36 not empty).
  virtual bool HasHandle(int k) const { return HasCapturedHandle(Line(k)); }
  // Starts fetching what FirstWithId will read for a trimmed ID (ledger::IdIndex::HashOf); a
  // list without an index by ID has nothing to fetch.
  virtual void PrefetchId(std::uint64_t /*id_hash*/) const {}
  // A count that grows with every change of the list, so that a reader can tell whether
  // anything else changed it between its own changes; nullopt for a list that keeps none.
  virtual std::optional<std::uint64_t> Changes() const { return std::nullopt; }
};

// Calls `each(line)` for the lines of a run, as CaptureList::AppendRun takes them.
template <typename Each>
void ForEachRunLine(std::string_view lines, const Each& each) {
  for (size_t end = 0; !lines.empty(); lines.remove_prefix(end + 1)) {
    end = lines.find('\n');
    each(lines.substr(0, end));
  }
}

// A list whose lines lie end to end in large blocks, with an index by ID that keeps "the first
// match wins". A long read stores a million lines with no allocation of their own and no
// copying as the list grows; the index is built on the first look-up, so a read that never
// merges pays nothing for it.
class VectorCaptureList final : public CaptureList {
 public:
  int Count() const override { return static_cast<int>(spans_.size()); }
  std::string_view Line(int k) const override {
    const Span& s = spans_[static_cast<size_t>(k)];
    return {s.data, s.length};
  }
  void Append(std::string_view line) override;
  void Replace(int k, std::string line) override;
  void RemoveFirst() override;
  void RemoveLast() override;
  void Clear() override;
  void Reserve(size_t lines) override;
  std::optional<int> FirstWithId(std::string_view trimmed_id) const override;
  bool HasHandle(int k) const override { return has_handle_[static_cast<size_t>(k)]; }
  void PrefetchId(std::uint64_t id_hash) const override {
    if (indexed_) first_by_id_.PrefetchHash(id_hash);
  }
  std::optional<std::uint64_t> Changes() const override { return changes_; }

  // Every line as a string of its own (for tests and small lists).
  std::vector<std::string> lines() const;

 private:
  // Positions in the index count every line ever appended, so removing the first line does
  // not renumber the others.
  using Position = std::int64_t;
  struct Span {
    char* data = nullptr;
    size_t length = 0;
  };
  struct Block {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
    size_t used = 0;
  };
  Position PositionOf(int k) const { return removed_front_ + k; }
  void IndexLine(int k) const;
  // Builds the index, once: out of line, so that a look-up saves no registers for it.
  [[gnu::noinline]] void IndexAll() const;
  void ForgetLine(int k) const;
  // Copies line k's bytes after the last stored ones.
  void Store(int k, std::string_view line);
  // The bytes of a line that changed or went are no longer used; once most stored bytes are
  // unused, the lines are stored again.
  void Unuse(const Span& span);

  std::vector<Block> blocks_;
  // In pieces that never move: a list of millions of lines grows without copying them all.
  std::deque<Span> spans_;
  size_t stored_bytes_ = 0;
  size_t unused_bytes_ = 0;
  // Whether each line has a handle, kept beside the lines: a merge asks it of a line far
  // back in the list, which then need not be read from memory.
  std::vector<bool> has_handle_;
  Position removed_front_ = 0;
  std::uint64_t changes_ = 0;
  mutable bool indexed_ = false;
  mutable ledger::IdIndex first_by_id_;
};

}  // namespace vorn::capture
