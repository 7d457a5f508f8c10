// Text at the widget boundary: record fields and settings are cp932 bytes, program texts
// UTF-8, widgets QString.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::platform {

QString FromCp932(std::string_view cp932);
QString FromUtf8(std::string_view utf8);
// Nothing when the text has a character without a cp932 form.
std::optional<std::string> ToCp932(const QString& text);
// Characters without a cp932 form become "〓" (for texts the program itself made).
std::string ToCp932Lossy(const QString& text);

// A stored menu caption ("ﾌｧｲﾙ(&F&ﾊ)") as a Qt menu shows it.
QString MenuText(std::string_view stored_caption);

}  // namespace vorn::platform
