/*
 * Checks how a key string is split into text steps and Return steps.
 */
#include "platform/keystrokes.h"

#include <gtest/gtest.h>

namespace vorn::platform {
namespace {

using K = KeyStep::Kind;

TEST(Keystrokes, BracesAndEnterAreInterpreted) {
  // Neighbouring characters merge into one text step, so "{%}{^}{~}" gives the single step "%^~",
  // while "1{ENTER}" gives two. The name ENTER is matched in either case, and a braced character
  // may take several bytes, as "あ" does.
  struct Case {
    const char* keys;
    std::vector<KeyStep> steps;
  } cases[] = {
      {"A", {{K::Text, "A"}}},
      {"{+}", {{K::Text, "+"}}},
      {"{{}", {{K::Text, "{"}}},
      {"{}}", {{K::Text, "}"}}},
      {"{%}{^}{~}", {{K::Text, "%^~"}}},
      {"1{ENTER}", {{K::Text, "1"}, {K::Return, ""}}},
      {"{enter}", {{K::Return, ""}}},
      {"あ{ENTER}", {{K::Text, "あ"}, {K::Return, ""}}},
      {"{あ}", {{K::Text, "あ"}}},
      // Braces that pair with nothing are typed as they are.
      {"{ab", {{K::Text, "{ab"}}},
      {"{TAB}", {{K::Text, "{TAB}"}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const std::vector<KeyStep> steps = ParseKeystrokes(c.keys);
    // Stops here when the counts differ, since the loop below indexes both lists by the length of
    // the parsed one.
    ASSERT_EQ(steps.size(), c.steps.size()) << c.keys;
    for (size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(steps[i].kind, c.steps[i].kind) << c.keys;
      EXPECT_EQ(steps[i].text, c.steps[i].text) << c.keys;
    }
  }
}

}  // namespace
}  // namespace vorn::platform
