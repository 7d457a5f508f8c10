/*
 * Builds the cp932 lines and drives the parser for the capture tests. The free functions turn
 * UTF-8 pieces into input lines and into the list lines expected from them. The fixture opens the
 * ledger once, then passes each line through the shared capture state or the terminal entry point,
 * so state left by one call carries into the next.
 */
#include "capture/capture_fixture.h"

#include "ledger/id_record.h"
#include "text/byte_text.h"

namespace vorn::capture::testing {

using vorn::testing::Sjis;

std::string At(std::initializer_list<std::pair<int, std::string_view>> pieces) {
  std::string line;
  for (const auto& [column, utf8] : pieces) {
    // This check does not stop the test; on an overlap the resize below cuts the earlier piece
    // short.
    EXPECT_LE(line.size(), static_cast<size_t>(column - 1)) << "pieces overlap at " << column;
    line.resize(static_cast<size_t>(column - 1), ' ');
    line += Sjis(utf8);
  }
  return line;
}

namespace {
// Also cuts a field longer than its width, counted in bytes, so later columns never shift.
std::string Pad(std::string bytes, size_t width) {
  bytes.resize(width, ' ');
  return bytes;
}
}  // namespace

std::string Entry(std::string_view number, std::string_view id, std::string_view handle,
                  std::string_view date, std::string_view time, std::string_view label) {
  // Puts the number at columns 4-6, ID 8-15, handle 17-36, date 38-47, time 49-56 and label 58-83.
  return "   " + Pad(std::string(number), 3) + " " + Pad(std::string(id), 8) + " " +
         Pad(Sjis(handle), 20) + " " + Pad(std::string(date), 10) + " " +
         Pad(std::string(time), 8) + " " + Pad(Sjis(label), 26);
}

std::string NotInLedger(const std::string& entry) { return Marked("■ ", entry, 85); }

std::string Marked(std::string_view mark_utf8, const std::string& entry, int to) {
  // In cp932 "■ " is 2 + 1 bytes, so it replaces the entry's three leading blanks and the columns
  // stay aligned.
  return Sjis(mark_utf8) + std::string(text::TrimRight(text::Columns(entry, 4, to)));
}

std::string Utf8Id(const std::string& line) {
  return vorn::testing::Utf8(text::Trim(text::Columns(line, 8, 15)));
}

CaptureFixture::CaptureFixture()
    : app(dir.path(), clock),
      ctx{app.capture, app.ledger,   app.options,  app.settings, prompter,   platform::NoUiHooks(),
          clock,       capture_list, online_list,  online_open} {
  app.ledger.Open(prompter, platform::NoUiHooks());
}

std::pair<std::string, int> CaptureFixture::Paste(int mode, const std::string& text) {
  app.capture.CurrentLine = text;
  app.capture.CallMode = static_cast<std::int16_t>(mode);
  ParseCaptureLine(ctx);
  return {app.capture.CurrentLine, app.capture.CallMode};
}

// The mode is set again before each line because the parser can change CallMode, which Paste
// reports back.
void CaptureFixture::Feed(int mode, const std::vector<std::string>& lines) {
  for (const auto& line : lines) {
    app.capture.CurrentLine = line;
    app.capture.CallMode = static_cast<std::int16_t>(mode);
    ParseCaptureLine(ctx);
  }
}

// One encoding state spans the lines of a call; the next call starts afresh.
void CaptureFixture::FeedOnline(const std::vector<std::string>& lines) {
  online_open = true;
  text::IncomingEncoding connection;
  for (const auto& line : lines) OnTerminalLine(ctx, line, connection);
}

void CaptureFixture::AddRecord(std::string_view id, std::string_view handle, std::string_view memo,
                               std::string_view date) {
  ASSERT_TRUE(app.ledger.AppendRecord(
      ledger::IdRecord::Make(Sjis(id), Sjis(handle), Sjis(memo), "0", date)));
}

}  // namespace vorn::capture::testing
