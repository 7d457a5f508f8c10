// The order Tab takes through a window's controls, given as one chain.
#pragma once

#include <vector>

class QAbstractButton;
class QWidget;

namespace vorn::platform {

// Tab goes from each widget to the next; Shift+Tab back.
void SetTabOrder(const std::vector<QWidget*>& chain);

// Tab into a group of exclusive option buttons lands on the checked one; the arrow keys move
// within the group.
void TabToCheckedOption(const std::vector<QAbstractButton*>& options);

}  // namespace vorn::platform
