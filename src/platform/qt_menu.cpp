/*
 * Adds an action to a menu, which owns it, and names it for lookup.
 */
#include "platform/qt_menu.h"

#include <QMenu>

#include "platform/qt_text.h"

namespace vorn::platform {

QAction* AddMenuItem(QMenu& menu, const char* name, const char* caption) {
  QAction* action = menu.addAction(MenuText(caption));
  action->setObjectName(name);
  return action;
}

}  // namespace vorn::platform
