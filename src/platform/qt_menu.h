// Menu items with the stored captions of the old menus.
#pragma once

class QAction;
class QMenu;

namespace vorn::platform {

// An item of `menu` named `name` (for tests and the link) with the stored caption `caption`
// (UTF-8, with its two access keys, shown through MenuText).
QAction* AddMenuItem(QMenu& menu, const char* name, const char* caption);

}  // namespace vorn::platform
