// Captured-entry lines, a plain capture list and recording windows for the registration
// tests.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/capture_list.h"
#include "ledger/id_record.h"
#include "support/test_support.h"
#include "text/byte_text.h"
#include "tools/bulk_registration.h"

namespace vorn::tools {

// An 83-column captured entry; texts in UTF-8.
inline std::string Entry(std::string_view mark, std::string_view id, std::string_view handle,
                         std::string_view date = "1996-05-03", std::string_view time = "09:05:00",
                         std::string_view label = "PCV OLT") {
  using testing::Sjis;
  using text::FixedField;
  // Columns counted from 1: mark 1-3, ID 8-15, handle 17-36, date 38-47, time 49-56, label 58-83,
  // with blanks between. The tests cut lines at these columns, so a changed width here shifts
  // everything after it.
  return FixedField(Sjis(mark), 3) + "   " + " " + FixedField(id, 8) + " " +
         FixedField(Sjis(handle), 20) + " " + FixedField(date, 10) + " " + FixedField(time, 8) +
         " " + FixedField(Sjis(label), 26);
}
inline std::string Known(std::string_view id, std::string_view handle,
                         std::string_view date = "1996-05-03", std::string_view time = "09:05:00") {
  // The empty mark is padded to three blanks, which is also what a marked line looks like once its
  // mark is cleared.
  return Entry("", id, handle, date, time);
}
inline std::string New(std::string_view id, std::string_view handle,
                       std::string_view date = "1996-05-03", std::string_view time = "09:05:00") {
  return Entry("■ ", id, handle, date, time);
}

// Handle and memo are given in UTF-8 and converted; the ID, group and date are passed on as they
// are.
inline ledger::IdRecord Rec(std::string_view id, std::string_view handle = "",
                            std::string_view memo = "", std::string_view group = "0",
                            std::string_view date = "1996-05-01 10:00:00") {
  return ledger::IdRecord::Make(id, testing::Sjis(handle), testing::Sjis(memo), group, date);
}

// Records follow each other with nothing between them, so the result can be written as a data file
// or compared with one.
inline std::string Bytes(const std::vector<ledger::IdRecord>& records) {
  std::string out;
  for (const auto& r : records) out += r.ToBytes();
  return out;
}

// A capture list held in a plain vector, which tests fill and inspect directly. Indexes start at 0
// and are not checked. A view from Line points into the stored string, so it must not be used
// after that line is replaced or removed, or after the vector grows.
class TestCaptureList : public capture::CaptureList {
 public:
  int Count() const override { return static_cast<int>(lines.size()); }
  std::string_view Line(int k) const override { return lines[static_cast<size_t>(k)]; }
  void Append(std::string_view line) override { lines.emplace_back(line); }
  void Replace(int k, std::string line) override { lines[static_cast<size_t>(k)] = std::move(line); }
  void RemoveFirst() override { lines.erase(lines.begin()); }
  void RemoveLast() override { lines.pop_back(); }
  void Clear() override { lines.clear(); }
  std::optional<int> FirstWithId(std::string_view id) const override {
    for (int k = 0; k < Count(); ++k) {
      // The ID columns are trimmed before the comparison, so `id` must come without padding. With
      // duplicates the lowest index wins.
      if (text::Trim(text::Columns(lines[static_cast<size_t>(k)], 8, 15)) == id) return k;
    }
    return std::nullopt;
  }

  std::vector<std::string> lines;
};

// Records every call as a short text, in order.
class RecordingMeter final : public ProgressMeter {
 public:
  void Show(MeterColor color) override { calls.push_back(color == MeterColor::Red ? "show red" : "show"); }
  void SetPercent(int p) override { calls.push_back(std::to_string(p)); }
  void Close() override { calls.push_back("close"); }
  void ShowInput(std::string_view name) override {
    calls.push_back("input " + std::string(name));
    ++inputs_shown;
  }
  void OfferCancel() override { calls.push_back("offer cancel"); }
  // The ｷｬﾝｾﾙ button pressed once this many inputs have been shown.
  bool CancelAsked() const override { return inputs_shown >= cancel_after; }
  std::vector<std::string> calls;
  int inputs_shown = 0;
  // Too high for a test to reach by accident, so no cancel is asked for unless a test lowers it.
  int cancel_after = 1 << 30;
};

// Records the enabling and topmost calls in order, without changing what IsOpen answers. Tests set
// the two flags to open or close a window.
class RecordingWindows final : public RunWindows {
 public:
  bool IsOpen(RunWindow w) const override {
    // The main window has no flag and always counts as open.
    return w == RunWindow::DataList ? data_list_open : w == RunWindow::CaptureList ? capture_list_open : true;
  }
  void SetEnabled(RunWindow w, bool on) override { calls.push_back((on ? "enable " : "disable ") + Name(w)); }
  void SetTopmost(RunWindow w, bool on) override { calls.push_back((on ? "top " : "untop ") + Name(w)); }
  static std::string Name(RunWindow w) {
    return w == RunWindow::Main ? "main" : w == RunWindow::CaptureList ? "capture" : "datalist";
  }
  bool data_list_open = false;
  bool capture_list_open = true;
  std::vector<std::string> calls;
};

}  // namespace vorn::tools
