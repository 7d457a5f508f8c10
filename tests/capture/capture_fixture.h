// A program folder with an empty ledger, the parser's state and both lists, for the capture
// tests. Lines are written in UTF-8 and placed at byte columns of their cp932 form.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "capture/capture_context.h"
#include "capture/capture_list.h"
#include "capture/capture_parser.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"
#include "tools/app_state.h"

namespace vorn::capture::testing {

// A cp932 line with each UTF-8 piece starting at its byte column; gaps are blanks.
std::string At(std::initializer_list<std::pair<int, std::string_view>> pieces);

// The 83-column entry, the fields padded in bytes (the test's own builder).
std::string Entry(std::string_view number, std::string_view id, std::string_view handle,
                  std::string_view date, std::string_view time, std::string_view label);
inline constexpr std::string_view kNoDate = "    -  -  ";
inline constexpr std::string_view kNoTime = "  :  :  ";

// How an entry is listed when its ID is not in the ledger (file modes).
std::string NotInLedger(const std::string& entry);
// A mark ("■ ", "▼ " or three blanks) + columns 4 to `to` of the entry without trailing blanks.
std::string Marked(std::string_view mark_utf8, const std::string& entry, int to);

// The trimmed ID columns of a list line.
std::string Utf8Id(const std::string& line);

class CaptureFixture : public ::testing::Test {
 public:
  CaptureFixture();

  // A paste in mode 0 or 1: the result and the mode word afterwards.
  std::pair<std::string, int> Paste(int mode, const std::string& text);
  // Lines parsed one by one in a file mode (CallMode set for each line).
  void Feed(int mode, const std::vector<std::string>& lines);
  // Lines delivered by the terminal link with the online list open.
  void FeedOnline(const std::vector<std::string>& lines);
  void AddRecord(std::string_view id_utf8, std::string_view handle_utf8,
                 std::string_view memo_utf8, std::string_view date = "1995-01-02 03:04:05");

  std::vector<std::string> CaptureLines() const { return capture_list.lines(); }
  std::vector<std::string> OnlineLines() const { return online_list.lines(); }

  vorn::testing::TempDir dir;
  text::FixedClock clock{{1997, 3, 4, 5, 6, 7}};
  tools::AppState app;
  platform::ScriptedPrompter prompter;
  VectorCaptureList capture_list;
  VectorCaptureList online_list;
  bool online_open = false;
  CaptureContext ctx;
};

}  // namespace vorn::capture::testing
