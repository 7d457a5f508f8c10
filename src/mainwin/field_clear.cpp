/*
 * Empties either the whole strip or a single field through the strip's setters, chosen by a
 * number.
 */
#include "mainwin/field_clear.h"

namespace vorn::mainwin {

void ClearFields(EditStrip& strip, int k) {
  switch (k) {
    case kClearAll:
      strip.SetIdText("");
      strip.SetHandleText("");
      strip.SetMemoText("");
      strip.SetGroupLabel("");
      strip.SetDateLabel("");
      strip.SetDetailViewText("");
      // The group number is set separately from its label, so clearing everything resets both.
      strip.SetCurrentGroup(0);
      break;
    case kClearId: strip.SetIdText(""); break;
    case kClearHandle: strip.SetHandleText(""); break;
    default: strip.SetMemoText(""); break;
  }
}

}  // namespace vorn::mainwin
