// The program's one printer, as the old platform had one printer object: the printer set-up
// dialog sets it up and printing prints on it, so a choice made there lasts for the run.
#pragma once

class QPrinter;

namespace vorn::platform {

// Made on first use, at high resolution.
QPrinter& ProgramPrinter();

}  // namespace vorn::platform
