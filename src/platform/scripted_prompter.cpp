/*
 * Stands in for real dialogs: a call notes the box it would have shown, then takes its reply from
 * the front of one queue shared by all kinds of box. Replies must therefore be queued in the order
 * the boxes appear. A missing or unfitting reply counts as a cancelled dialog or the cautious
 * answer.
 */
#include "platform/scripted_prompter.h"

#include "platform/color_value.h"

namespace vorn::platform {

Answer CautiousAnswer(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel: return Answer::Cancel;
  }
  // Reached only by a value outside the enumerators.
  return Answer::Cancel;
}

// The front reply is used up even when its type does not fit. With a string and then Answer::Yes
// queued, a YesNo message consumes the string and gets No, and the next question gets Yes.
template <typename T>
std::optional<T> ScriptedPrompter::Next() {
  if (replies_.empty()) return std::nullopt;
  Reply reply = std::move(replies_.front());
  replies_.pop_front();
  if (auto* value = std::get_if<T>(&reply)) return *value;
  return std::nullopt;
}

std::vector<std::string> ScriptedPrompter::MessageTexts() const {
  std::vector<std::string> texts;
  for (const auto& box : boxes_) {
    if (box.kind == RecordedBox::Kind::Message) texts.push_back(box.text);
  }
  return texts;
}

Answer ScriptedPrompter::Message(std::string_view text, Icon icon, Buttons buttons) {
  boxes_.push_back({RecordedBox::Kind::Message, std::string(text), icon, buttons});
  // A box with only an OK button needs no queued reply. It takes a waiting Answer::Ok, but leaves
  // anything else for the next question.
  if (buttons == Buttons::Ok) {
    if (!replies_.empty() && std::holds_alternative<Answer>(replies_.front()) &&
        std::get<Answer>(replies_.front()) == Answer::Ok) {
      replies_.pop_front();
    }
    return Answer::Ok;
  }
  return Next<Answer>().value_or(CautiousAnswer(buttons));
}

std::optional<std::string> ScriptedPrompter::InputBox(std::string_view prompt, std::string_view) {
  boxes_.push_back({RecordedBox::Kind::InputBox, std::string(prompt), Icon::None, Buttons::OkCancel});
  return Next<std::string>();
}

std::optional<std::string> ScriptedPrompter::OpenFile(const FileDialogRequest& request) {
  boxes_.push_back({RecordedBox::Kind::OpenFile, request.filter, Icon::None, Buttons::OkCancel});
  return Next<std::string>();
}

std::optional<std::vector<std::string>> ScriptedPrompter::OpenFiles(const FileDialogRequest& request) {
  // A single path is left in the queue and nothing is recorded at this point; the base class
  // handles the request.
  if (!replies_.empty() && std::holds_alternative<std::string>(replies_.front())) {
    return Prompter::OpenFiles(request);
  }
  boxes_.push_back({RecordedBox::Kind::OpenFile, request.filter, Icon::None, Buttons::OkCancel});
  return Next<std::vector<std::string>>();
}

std::optional<ColorValue> ScriptedPrompter::ChooseColor(ColorValue initial) {
  boxes_.push_back({RecordedBox::Kind::Color, ColorValueText(initial), Icon::None, Buttons::OkCancel});
  return Next<ColorValue>();
}

std::optional<FontChoice> ScriptedPrompter::ChooseFont(const FontChoice& initial, bool) {
  boxes_.push_back({RecordedBox::Kind::Font, initial.family, Icon::None, Buttons::OkCancel});
  return Next<FontChoice>();
}

bool ScriptedPrompter::SetUpPrinter() {
  boxes_.push_back({RecordedBox::Kind::Printer, {}, Icon::None, Buttons::OkCancel});
  // A queued false, a cancel and an empty queue all give the same result.
  return Next<bool>().value_or(false);
}

}  // namespace vorn::platform
