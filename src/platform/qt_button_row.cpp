/*
 * Builds both buttons and their layout; `parent` owns the buttons, but the layout is created
 * without a parent, so the caller must install it or add it to another.
 */
#include "platform/qt_button_row.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace vorn::platform {

ButtonRow OkCancelRow(QWidget& parent, const QString& name) {
  ButtonRow row;
  row.ok = new QPushButton(QStringLiteral("OK"), &parent);
  row.ok->setObjectName(name + "(0)");
  row.ok->setDefault(true);
  row.cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), &parent);
  row.cancel->setObjectName(name + "(1)");
  row.layout = new QHBoxLayout;
  row.layout->addStretch();
  row.layout->addWidget(row.ok);
  row.layout->addWidget(row.cancel);
  return row;
}

}  // namespace vorn::platform
