// A font choice read from and written to its keys of the settings file.
#pragma once

#include "ledger/settings.h"
#include "ledger/settings_keys.h"
#include "platform/prompter.h"

namespace vorn::ledger {

// The stored font; a missing or unreadable colour is the system's window-text colour.
platform::FontChoice ReadFont(const Settings& settings, const FontKeys& keys);

// Every key of the font in one rewrite. The size keeps its fraction ("10.5"); it is read
// back as an integer.
bool WriteFont(Settings& settings, const FontKeys& keys, const platform::FontChoice& font);

}  // namespace vorn::ledger
