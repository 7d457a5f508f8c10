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

// The two buttons of a control array named `name` ("cmdMEMOKEN"), children of `parent`. OK is
// the default button: Enter in a text field of the dialog presses it.
ButtonRow OkCancelRow(QWidget& parent, const QString& name);

}  // namespace vorn::platform
