// The date as the main window shows it.
#include "mainwin/date_display.h"

#include <gtest/gtest.h>

namespace vorn::mainwin {
namespace {

TEST(DateDisplay, BlankPartsBecomeAsterisks) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"1996-05-03 09:05:00", "1996-05-03 09:05:00"},
      {"    -  -     :  :  ", "****-**-** **:**:**"},
      {"    -05-03 09:05:00", "****-05-03 09:05:00"},
      {"1996-  -03   :  :  ", "1996-**-03 **:**:**"},
      {"1996-05-   09:05:00", "1996-05-** 09:05:00"},
      // A time with only some parts blank is no blank time.
      {"1996-05-03   :05:00", "1996-05-03   :05:00"},
  };
  for (const auto& [stored, shown] : cases) EXPECT_EQ(DateDisplay(stored), shown) << stored;
}

}  // namespace
}  // namespace vorn::mainwin
