/*
 * Decides whether a name may serve as the data file's, and words the warning for one that may not.
 */
#include "ledger/data_file_name.h"

#include <algorithm>

#include "text/byte_text.h"

namespace vorn::ledger {

bool IsSafeDataFileName(std::string_view name) {
  constexpr std::string_view kExtension = ".dat";
  // The length is tested first because the subtraction below would wrap around for a shorter name.
  if (name.size() < kExtension.size() ||
      !text::EqualsIgnoringAsciiCase(name.substr(name.size() - kExtension.size()), kExtension)) {
    return false;
  }
  const std::string_view stem = name.substr(0, name.size() - kExtension.size());
  if (stem.empty() || stem == "." || stem == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control bytes.
    const auto b = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || b < 0x20 || b == 0x7F;
  });
}

namespace messages {

std::string UnsafeDataFileName(std::string_view name) {
  return "設定ファイルのデータファイル名「" + std::string(name) + "」は使用できません。\n" +
         std::string(kDefaultDataFileName) + " を使用します。";
}

}  // namespace messages
}  // namespace vorn::ledger
