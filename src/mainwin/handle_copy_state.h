// The one state of the main window that the online look-up's date question and the
// right-button handle copy of the capture and online lists both consult, so that the two
// stay opposite: the question is asked only while it is false, the copy acts only while it
// is true.
#pragma once

#include "mainwin/edit_strip.h"

namespace vorn::mainwin {

// True while the main window waits for a handle: an ID is in its field and the handle field
// is empty.
//
// Why this state: the right-button copy puts a list line's handle into the handle field,
// which is only useful (and never overwrites anything) while an ID lacks its handle. The
// same situation arises when a look-up from the online list shows a record that has no
// handle: the user is about to complete it (for instance with the right-button copy) and
// register it, and the registration's change report covers the date, so the date question
// would only be in the way. For a record with a handle the question is asked as before.
bool HandleCopyStateActive(const EditStrip& strip);

}  // namespace vorn::mainwin
