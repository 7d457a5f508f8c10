// The system clipboard: plain text, and the ID link under our own MIME type.
#pragma once

#include "platform/clipboard.h"

namespace vorn::platform {

class QtClipboard final : public Clipboard {
 public:
  std::optional<std::string> Text() const override;
  void SetText(std::string_view text) override;
  void SetTextWithLink(std::string_view text, std::string_view link) override;
};

}  // namespace vorn::platform
