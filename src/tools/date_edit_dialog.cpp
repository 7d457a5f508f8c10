/*
 * Shows the registered date above six edit boxes and writes the corrected date when the user
 * confirms. The constructor splits the shown text into the boxes; Confirm gathers them again and
 * leaves checking and writing to ApplyDateEdit. The dialog closes with acceptance only after a
 * successful write, once the caller has been given the new date.
 */
#include "tools/date_edit_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt_button_row.h"
#include "platform/qt_text.h"
#include "tools/date_edit.h"

namespace vorn::tools {
namespace {

// What stands after each box: the separators between the parts, a gap before the time.
constexpr std::array<const char*, 5> kSeparators{"-", "-", "", ":", ":"};

}  // namespace

// The ID is copied into id_ because Confirm needs it later, while `shown_date` is used only during
// construction. The state and the prompter are held by reference and must outlive the dialog.
DateEditDialog::DateEditDialog(AppState& state, platform::Prompter& prompter,
                               std::string_view shown_date, std::string_view id,
                               DateWritten on_written, QWidget* parent)
    : SmallDialog(state.options.TopWindowOn, parent),
      state_(state),
      prompter_(prompter),
      id_(id),
      on_written_(std::move(on_written)) {
  setWindowTitle("Vornbook ～DATE修正～");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* registered_label = new QLabel("登録データ", this);
  registered_label->setObjectName("labMAKEDATE1");
  auto* registered = new QLabel(platform::FromCp932(shown_date), this);
  registered->setObjectName("pnlMAKEDATE");
  registered->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  registered->setAlignment(Qt::AlignCenter);
  auto* edit_label = new QLabel("データ修正", this);
  edit_label->setObjectName("labMAKEDATE2");

  auto* parts = new QHBoxLayout;
  // A text shorter than a full stamp leaves the later boxes short or empty.
  const DateBoxes shown_parts = SplitDateText(shown_date);
  // Numbers only the visible separators, which become labMAKEDATE(2) to labMAKEDATE(5); the gap
  // before the time takes no number.
  int separator_index = 2;
  for (size_t i = 0; i < boxes_.size(); ++i) {
    auto* box = new QLineEdit(platform::FromCp932(shown_parts[i]), this);
    box->setObjectName(QString("txtMAKEDATE(%1)").arg(i));
    const int width = i == 0 ? 4 : 2;
    box->setMaxLength(width);
    // Leaves room for one digit more than the box accepts, plus a small margin: five zeros wide
    // for the year, three for the others.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(width + 1, '0')) + 12);
    box->setAlignment(Qt::AlignCenter);
    boxes_[i] = box;
    parts->addWidget(box);
    // There are five separators for six boxes, so nothing follows the seconds.
    if (i >= kSeparators.size()) continue;
    // The empty entry after the day stands for the gap between date and time, drawn as spacing two
    // digits wide instead of a label.
    if (*kSeparators[i] == '\0') {
      parts->addSpacing(box->fontMetrics().horizontalAdvance("00"));
      continue;
    }
    auto* separator = new QLabel(kSeparators[i], this);
    separator->setObjectName(QString("labMAKEDATE(%1)").arg(separator_index++));
    parts->addWidget(separator);
  }

  const platform::ButtonRow buttons = platform::OkCancelRow(*this, "cmdMAKEDATE");
  // OK runs Confirm instead of accepting directly, so a refused date keeps the dialog open with
  // the typed text still in the boxes.
  connect(buttons.ok, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(buttons.cancel, &QPushButton::clicked, this, [this] { reject(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(registered_label);
  layout->addWidget(registered);
  layout->addWidget(edit_label);
  layout->addLayout(parts);
  layout->addLayout(buttons.layout);
  setFixedSize(sizeHint());
  // The year box takes the focus at open; selected, it is overwritten by what is typed, as
  // each box is when Tab reaches it (its length limit would refuse the keys otherwise).
  boxes_[0]->selectAll();
}

void DateEditDialog::Confirm() {
  DateBoxes typed;
  for (size_t i = 0; i < boxes_.size(); ++i) {
    // A character without a cp932 form is no digit either: the check refuses it.
    typed[i] = platform::ToCp932Lossy(boxes_[i]->text());
  }
  const DateEditResult result = ApplyDateEdit(state_.ledger, id_, typed);
  switch (result.status) {
    case DateEditStatus::Invalid:
      prompter_.Warn(messages::kInvalidDate);
      return;
    case DateEditStatus::NoRecord:
      return;
    case DateEditStatus::WriteFailed:
      prompter_.Warn(messages::DateNotWritten(state_.ledger.DataFileName()));
      return;
    case DateEditStatus::Written:
      // Passes on the normalised stamp, not the typed text: a month typed as "3" arrives as "03".
      if (on_written_) on_written_(result.date);
      accept();
      return;
  }
}

}  // namespace vorn::tools
