// A 3-D picture button of the main window's toolbar. A button that can be disabled has an
// enabled and a disabled picture, some also a smaller pair for the two mini layouts; the
// button shows the picture of its set that matches its state.
#pragma once

#include <QString>
#include <QToolButton>

namespace vorn::mainwin {

struct ButtonPictures {
  QString name;          // ":/icons/<name>.svg"
  bool has_disabled;     // ":/icons/<name>_disabled.svg"
  bool has_small;        // ":/icons/small/<name>.svg" (and its disabled picture)
};

class PictureButton final : public QToolButton {
 public:
  PictureButton(ButtonPictures pictures, QWidget* parent = nullptr);

  void SetSmallSet(bool small);
  // The resource path of the picture shown now.
  QString CurrentPicture() const { return current_; }

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowPicture();

  ButtonPictures pictures_;
  bool small_ = false;
  QString current_;
};

}  // namespace vorn::mainwin
