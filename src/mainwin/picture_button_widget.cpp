/*
 * Picks the icon file of a toolbar button from its picture set and its enabled state. SetSmallSet
 * and Qt's enabled-change event both end in ShowPicture, which builds the path and loads the icon
 * when the path has changed.
 */
#include "mainwin/picture_button_widget.h"

#include <QEvent>
#include <QIcon>

namespace vorn::mainwin {
namespace {
constexpr int kPicturePadding = 2;  // pixels between the picture and the button's edge
}

PictureButton::PictureButton(ButtonPictures pictures, QWidget* parent)
    : QToolButton(parent), pictures_(std::move(pictures)) {
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  setFocusPolicy(Qt::NoFocus);
  ShowPicture();
}

void PictureButton::SetSmallSet(bool small) {
  // A button without small pictures keeps its normal ones, so callers may switch the whole toolbar
  // alike.
  small_ = small && pictures_.has_small;
  ShowPicture();
}

void PictureButton::changeEvent(QEvent* event) {
  QToolButton::changeEvent(event);
  // The base class has handled the event by now, so isEnabled() gives the new state.
  if (event->type() == QEvent::EnabledChange) ShowPicture();
}

void PictureButton::resizeEvent(QResizeEvent* event) {
  QToolButton::resizeEvent(event);
  setIconSize(size().shrunkBy(QMargins(kPicturePadding, kPicturePadding, kPicturePadding,
                                       kPicturePadding)));
}

void PictureButton::ShowPicture() {
  QString path = small_ ? QStringLiteral(":/icons/small/") : QStringLiteral(":/icons/");
  path += pictures_.name;
  if (!isEnabled() && pictures_.has_disabled) path += QStringLiteral("_disabled");
  path += QStringLiteral(".svg");
  if (path == current_) return;
  current_ = path;
  QIcon icon(path);
  // The disabled picture is drawn for the disabled state; Qt must not grey it again.
  icon.addFile(path, QSize(), QIcon::Disabled);
  setIcon(icon);
}

}  // namespace vorn::mainwin
