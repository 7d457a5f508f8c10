// The pictures and help pages compiled into the program.
#pragma once

namespace vorn::platform {

// Registers the compiled-in resources (they live in a static library, so the program must
// ask for them once before the first window opens).
void InitResources();

}  // namespace vorn::platform
