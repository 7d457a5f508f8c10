// The OK / ｷｬﾝｾﾙ row at the foot of the small dialogs, right-aligned.
#pragma once

#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace vorn::platform {

struct ButtonRow {
  QBoxLayout* layout = nullptr;
  QPushButton* ok = nullptr;      // `name`(0)
  QPushButton* cancel = nullptr;  // `name`(1)
};

// The buttons "OK" and "ｷｬﾝｾﾙ", children of `parent`, named `name`(0) and `name`(1). OK
// is the default button: Enter in a text field of the dialog presses it.
ButtonRow OkCancelRow(QWidget& parent, const QString& name);

}  // namespace vorn::platform
