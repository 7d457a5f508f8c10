// The list view both lists of captured-entry lines (the capture list, the online list) show
// their lines in.
#pragma once

#include <functional>

class QListView;

namespace vorn::tools {

// Sets `view` up as a read-only list of fixed-column lines of equal height: a double click
// calls `hand_over` with the row, a press of the right button calls `copy_handle` and leaves
// the selection as it is, and a list that grows follows its newest line, scrolled once per
// burst of new lines. Set the view's model first.
void SetUpCapturedLineView(QListView& view, std::function<void(int row)> hand_over,
                           std::function<void()> copy_handle);

}  // namespace vorn::tools
