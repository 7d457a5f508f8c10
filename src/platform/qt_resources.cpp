#include "platform/qt_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitCompiledResources() { Q_INIT_RESOURCE(resources); }

namespace vorn::platform {

void InitResources() {
  static const bool done = (InitCompiledResources(), true);
  (void)done;
}

}  // namespace vorn::platform
