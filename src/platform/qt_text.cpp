/*
 * Converts between cp932 bytes and QString, with UTF-8 as the step in between.
 */
#include "platform/qt_text.h"

#include "platform/menu_caption.h"
#include "text/cp932.h"

namespace vorn::platform {

QString FromCp932(std::string_view cp932) { return FromUtf8(text::Cp932ToUtf8(cp932)); }

QString FromUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// An empty optional from the conversion is passed on, so callers must tell it from an empty text.
std::optional<std::string> ToCp932(const QString& text) {
  return text::Utf8ToCp932(text.toStdString());
}

std::string ToCp932Lossy(const QString& text) { return text::Utf8ToCp932Lossy(text.toStdString()); }

QString MenuText(std::string_view stored_caption) { return FromUtf8(QtMenuCaption(stored_caption)); }

}  // namespace vorn::platform
