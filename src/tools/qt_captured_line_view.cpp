#include "tools/qt_captured_line_view.h"

#include <QEvent>
#include <QListView>
#include <QMouseEvent>
#include <QTimer>

#include <memory>

#include "platform/qt_fonts.h"

namespace vorn::tools {
namespace {

constexpr double kListFontSize = 9;

// The right button copies a handle; its presses and double clicks never reach the view, so
// the selection stays as it is.
class RightButtonFilter final : public QObject {
 public:
  RightButtonFilter(QObject* parent, std::function<void()> copy_handle)
      : QObject(parent), copy_handle_(std::move(copy_handle)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool press = event->type() == QEvent::MouseButtonPress;
    if ((press || event->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
      if (press && copy_handle_) copy_handle_();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> copy_handle_;
};

}  // namespace

void SetUpCapturedLineView(QListView& view, std::function<void(int row)> hand_over,
                           std::function<void()> copy_handle) {
  view.setUniformItemSizes(true);
  view.setEditTriggers(QAbstractItemView::NoEditTriggers);
  view.setFont(platform::FixedColumnFont(kListFontSize));
  view.viewport()->installEventFilter(new RightButtonFilter(&view, std::move(copy_handle)));
  QObject::connect(&view, &QListView::doubleClicked, &view,
                   [hand_over = std::move(hand_over)](const QModelIndex& at) {
                     if (hand_over) hand_over(at.row());
                   });
  auto scroll_pending = std::make_shared<bool>(false);
  QObject::connect(view.model(), &QAbstractItemModel::rowsInserted, &view, [&view, scroll_pending] {
    if (*scroll_pending) return;
    *scroll_pending = true;
    QTimer::singleShot(0, &view, [&view, scroll_pending] {
      *scroll_pending = false;
      view.scrollToBottom();
    });
  });
}

}  // namespace vorn::tools
