/*
 * Derives the state from the two field texts on each call and stores nothing.
 */
#include "mainwin/handle_copy_state.h"

namespace vorn::mainwin {

bool HandleCopyStateActive(const EditStrip& strip) {
  return !strip.IdText().empty() && strip.HandleText().empty();
}

}  // namespace vorn::mainwin
