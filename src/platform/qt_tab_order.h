// The order Tab takes through a window's controls, given as one chain.
#pragma once

#include <initializer_list>

class QWidget;

namespace vorn::platform {

// Tab goes from each widget to the next; Shift+Tab back.
void SetTabOrder(std::initializer_list<QWidget*> chain);

}  // namespace vorn::platform
