// How many processors the process may run on: those of its affinity mask (taskset, cgroups'
// cpusets), not all the machine has. Threads beyond them only take turns.
#pragma once

namespace vorn::platform {

int UsableProcessors();

}  // namespace vorn::platform
