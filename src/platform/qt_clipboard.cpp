/*
 * Exchanges UTF-8 text with the global clipboard; the link travels as raw bytes beside the text.
 */
#include "platform/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace vorn::platform {
namespace {
QString FromUtf8(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
}  // namespace

std::optional<std::string> QtClipboard::Text() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // Nothing means that no text is offered; empty text would come back as an empty string.
  if (!data || !data->hasText()) return std::nullopt;
  return data->text().toStdString();
}

void QtClipboard::SetText(std::string_view text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(FromUtf8(text));
}

void QtClipboard::SetTextWithLink(std::string_view text, std::string_view link) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  // Both formats go into one object because each set replaces the whole contents; setMimeData
  // takes ownership of it.
  auto* data = new QMimeData;
  data->setText(FromUtf8(text));
  data->setData(FromUtf8(kLinkMimeType), QByteArray(link.data(), static_cast<qsizetype>(link.size())));
  clipboard->setMimeData(data);
}

}  // namespace vorn::platform
