// The clipboard as the commands see it. Texts are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn::platform {

// The link text the copy-ID command offers beside the ID: program|topic!item.
inline constexpr std::string_view kIdLinkText = "vornbook|frmMAIN!txtID";
// The MIME type of our own that carries the link.
inline constexpr std::string_view kLinkMimeType = "application/x-vornbook-link";
// A paste refused because the clipboard's text is more than the field can take.
inline constexpr std::string_view kClipboardTextTooLarge =
    "クリップボードに収納されている文字列のサイズが大きすぎて、取り込みが出来ません。";

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Nothing when the clipboard holds no text.
  virtual std::optional<std::string> Text() const = 0;
  // Empties the clipboard and places the text.
  virtual void SetText(std::string_view text) = 0;
  // Empties the clipboard and places the text and the link.
  virtual void SetTextWithLink(std::string_view text, std::string_view link) = 0;
};

// A clipboard in memory, for tests and the command-line program.
class MemoryClipboard final : public Clipboard {
 public:
  std::optional<std::string> Text() const override { return text_; }
  void SetText(std::string_view text) override { text_ = std::string(text); link_.reset(); }
  void SetTextWithLink(std::string_view text, std::string_view link) override {
    text_ = std::string(text);
    link_ = std::string(link);
  }
  const std::optional<std::string>& link() const { return link_; }

 private:
  std::optional<std::string> text_;
  std::optional<std::string> link_;
};

}  // namespace vorn::platform
