// The readers of the captured-entry line.
#include <gtest/gtest.h>

#include <string>

#include "capture/capture_line.h"

namespace vorn::capture {
namespace {

// The quick handle test answers as the trimmed handle does, wherever the handle starts and
// however short the line is.
TEST(CapturedLine, HasHandleAgreesWithTheTrimmedHandle) {
  const std::string front(16, ' ');
  const struct {
    std::string line;
    bool has_handle;
  } cases[] = {
      {BuildCaptureLine("1", "ABC123", "ann", "", "", "label"), true},
      {BuildCaptureLine("1", "ABC123", "", "", "", "label"), false},
      {front + "          late", true},                 // after blanks in the field
      {front + std::string(20, ' ') + " label", false},  // only the label follows
      {front + "   x", true},                            // a line that ends in the field
      {front, false},                                    // a line that stops before it
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(HasCapturedHandle(c.line), c.has_handle);
    EXPECT_EQ(HasCapturedHandle(c.line), !CapturedHandle(c.line).empty());
  }
}

// The quick read of an ID that fills its columns answers as trimming them does, whatever
// stands at either end of the field and however short the line is.
TEST(CapturedLine, TheIdIsColumnsEightToFifteenTrimmed) {
  const struct {
    std::string line;
    std::string id;
  } cases[] = {
      {BuildCaptureLine("1", "ABC12345", "ann", "", "", "label"), "ABC12345"},
      {BuildCaptureLine("1", "ABC123", "ann", "", "", "label"), "ABC123"},
      {"       " + std::string(" BC12345") + " ann", "BC12345"},
      {"       ABC12345", "ABC12345"},  // a line that ends with the field
      {"       ABC1234", "ABC1234"},    // a line that ends inside it
      {"       A      Z", "A      Z"},  // blanks inside are the ID's
      {"       ", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(CapturedId(c.line), c.id);
  }
}

}  // namespace
}  // namespace vorn::capture
