/*
 * Checks how a captured line is split into ID and handle and passed to the callbacks of a host.
 * Recorder supplies those callbacks and logs each call as text, so content and order can be
 * compared in one step.
 */
#include "tools/captured_line_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/capture_line.h"

namespace vorn::tools {
namespace {

struct Recorder {
  std::vector<std::string> calls;
  bool copy_allowed = true;

  CapturedLineHost Host() {
    CapturedLineHost host;
    // The callbacks keep a pointer to this Recorder, so it has to outlive every host it hands out.
    host.hand_over = [this](const std::string& id, const std::string& handle) {
      calls.push_back("hand over [" + id + "] [" + handle + "]");
    };
    host.set_main_handle = [this](const std::string& h) { calls.push_back("handle [" + h + "]"); };
    host.handle_copy_allowed = [this] { return copy_allowed; };
    return host;
  }
};

const std::string kLine = capture::BuildCaptureLine("1", "ABC123", "ann", "2026-01-02", "10:00:00", "");
const std::string kNoHandle = capture::BuildCaptureLine("2", "XYZ", "", "2026-01-02", "10:00:00", "");

TEST(CapturedLineHost, HandsOverTheTrimmedIdAndHandle) {
  Recorder r;
  HandOverLine(r.Host(), kLine);
  HandOverLine(r.Host(), kNoHandle);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"hand over [ABC123] [ann]", "hand over [XYZ] []"}));
}

TEST(CapturedLineHost, CopiesAHandleOnlyInTheMainWindowsStateAndOnlyWhenThereIsOne) {
  Recorder r;
  // Copying is allowed at this point, so only the empty handle can hold the call back.
  CopyHandleOfLine(r.Host(), kNoHandle);
  r.copy_allowed = false;
  CopyHandleOfLine(r.Host(), kLine);
  EXPECT_TRUE(r.calls.empty());
  r.copy_allowed = true;
  CopyHandleOfLine(r.Host(), kLine);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"handle [ann]"}));
}

// Both functions must return quietly when no callback is set.
TEST(CapturedLineHost, AHostWithoutCallbacksIsIgnored) {
  const CapturedLineHost none;
  HandOverLine(none, kLine);
  CopyHandleOfLine(none, kLine);
}

}  // namespace
}  // namespace vorn::tools
