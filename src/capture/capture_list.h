// The capture list and the online list as the parser sees them: lines of cp932 text. The
// windows plug in their models, the command-line program a plain vector.
#pragma once

#include <cstdint>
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
  // Line k, 0-based.
  virtual const std::string& Line(int k) const = 0;
  virtual void Append(std::string line) = 0;
  virtual void Replace(int k, std::string line) = 0;
  virtual void RemoveFirst() = 0;
  virtual void RemoveLast() = 0;
  virtual void Clear() = 0;
  // The first line whose trimmed columns 8-15 equal `trimmed_id`.
  virtual std::optional<int> FirstWithId(std::string_view trimmed_id) const = 0;
  // True when line k has a handle (trimmed columns 17-36 not empty).
  virtual bool HasHandle(int k) const { return !CapturedHandle(Line(k)).empty(); }
};

// A list over a vector, with an index by ID that keeps "the first match wins". The index is
// built on the first look-up, so a read that never merges pays nothing for it.
class VectorCaptureList final : public CaptureList {
 public:
  int Count() const override { return static_cast<int>(lines_.size()); }
  const std::string& Line(int k) const override { return lines_[static_cast<size_t>(k)]; }
  void Append(std::string line) override;
  void Replace(int k, std::string line) override;
  void RemoveFirst() override;
  void RemoveLast() override;
  void Clear() override;
  std::optional<int> FirstWithId(std::string_view trimmed_id) const override;
  bool HasHandle(int k) const override { return has_handle_[static_cast<size_t>(k)]; }

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  // Positions in the index count every line ever appended, so removing the first line does
  // not renumber the others.
  using Position = std::int64_t;
  Position PositionOf(int k) const { return removed_front_ + k; }
  void IndexLine(int k) const;
  void ForgetLine(int k) const;

  std::vector<std::string> lines_;
  // Whether each line has a handle, kept beside the lines: a merge asks it of a line far
  // back in the list, which then need not be read from memory.
  std::vector<bool> has_handle_;
  Position removed_front_ = 0;
  mutable bool indexed_ = false;
  mutable ledger::IdIndex first_by_id_;
};

}  // namespace vorn::capture
