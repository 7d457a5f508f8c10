// A prompter for tests and scripts: records every box and answers from a queue. With the
// queue empty a question gets the cautious answer (No, or Cancel where there is one).
#pragma once

#include <deque>
#include <string>
#include <variant>
#include <vector>

#include "platform/prompter.h"

namespace vorn::platform {

struct RecordedBox {
  enum class Kind { Message, InputBox, OpenFile, Color, Font, Printer };
  Kind kind = Kind::Message;
  // A message's text, an input box's prompt, a file dialog's filter, a font dialog's family,
  // the colour a colour dialog opened with.
  std::string text;
  Icon icon = Icon::None;
  Buttons buttons = Buttons::Ok;
};

class ScriptedPrompter : public Prompter {
 public:
  using Reply = std::variant<Answer, std::string, ColorValue, FontChoice, bool, std::monostate,
                             std::vector<std::string>>;

  // Queues the reply to the next box; std::monostate cancels a dialog.
  void Queue(Reply reply) { replies_.push_back(std::move(reply)); }
  void QueueAnswers(std::initializer_list<Answer> answers) {
    for (Answer a : answers) replies_.push_back(a);
  }

  const std::vector<RecordedBox>& boxes() const { return boxes_; }
  std::vector<std::string> MessageTexts() const;
  void Clear() { boxes_.clear(); replies_.clear(); }

  Answer Message(std::string_view text, Icon icon, Buttons buttons) override;
  std::optional<std::string> InputBox(std::string_view prompt, std::string_view initial) override;
  std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
  // Takes a queued list of paths, or one path.
  std::optional<std::vector<std::string>> OpenFiles(const FileDialogRequest& request) override;
  std::optional<ColorValue> ChooseColor(ColorValue initial) override;
  std::optional<FontChoice> ChooseFont(const FontChoice& initial, bool with_effects) override;
  bool SetUpPrinter() override;

 private:
  template <typename T>
  std::optional<T> Next();

  std::vector<RecordedBox> boxes_;
  std::deque<Reply> replies_;
};

// The answer that a box with these buttons gets when nobody says otherwise.
Answer CautiousAnswer(Buttons buttons);

}  // namespace vorn::platform
