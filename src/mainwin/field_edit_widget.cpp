/*
 * Passes user edits through a validator that lets LimitEdit cut or refuse them, measured against
 * the last accepted text. Each text change then becomes the base for the next edit. Text from the
 * program skips the limit by a flag but still updates that base.
 */
#include "mainwin/field_edit_widget.h"

#include <QKeyEvent>
#include <QValidator>

#include "mainwin/field_rules.h"

namespace vorn::mainwin {

class ByteLimitValidator final : public QValidator {
 public:
  ByteLimitValidator(FieldEdit& field, int byte_limit)
      : QValidator(&field), field_(field), byte_limit_(byte_limit) {}

  State validate(QString& input, int& pos) const override {
    // setText runs the validator too, so without this test the program's text would be cut to the
    // limit.
    if (field_.from_program_) return Acceptable;
    const LimitedEdit edit =
        LimitEdit(field_.accepted_.toStdString(), input.toStdString(), byte_limit_);
    if (edit.refused) return Invalid;
    input = QString::fromStdString(edit.text);
    pos = Utf16Offset(input, edit.cursor);
    return Acceptable;
  }

 private:
  // QString counts UTF-16 units, and a surrogate pair takes two: three code points with one pair
  // among them give offset 4.
  static int Utf16Offset(const QString& s, size_t code_points) {
    int i = 0;
    for (size_t n = 0; n < code_points && i < s.size(); ++n) {
      i += s.at(i).isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
    }
    return i;
  }

  FieldEdit& field_;
  int byte_limit_;
};

FieldEdit::FieldEdit(int byte_limit, std::function<void()> on_refused, QWidget* parent)
    : QLineEdit(parent) {
  // setValidator does not take ownership; the validator is freed as a child of the field.
  setValidator(new ByteLimitValidator(*this, byte_limit));
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
  // Queued: the box opens after the line edit has finished undoing the refused edit.
  connect(this, &QLineEdit::inputRejected, this, [on_refused] { on_refused(); },
          Qt::QueuedConnection);
}

void FieldEdit::SetTextFromProgram(const QString& text) {
  from_program_ = true;
  setText(text);
  from_program_ = false;
}

void FieldEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Accepting the event keeps Enter from travelling on to the parent widget.
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace vorn::mainwin
