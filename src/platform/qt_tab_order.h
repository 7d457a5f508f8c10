// The order Tab takes through a window's controls, given as one chain.
#pragma once

#include <QAbstractButton>
#include <vector>

class QWidget;

namespace vorn::platform {

// Tab goes from each widget to the next; Shift+Tab back.
void SetTabOrder(const std::vector<QWidget*>& chain);

// Tab into a group of exclusive option buttons lands on the checked one; the arrow keys move
// within the group.
void TabToCheckedOption(const std::vector<QAbstractButton*>& options);
template <typename Option>
void TabToCheckedOption(const std::vector<Option*>& options) {
  TabToCheckedOption(std::vector<QAbstractButton*>(options.begin(), options.end()));
}

}  // namespace vorn::platform
