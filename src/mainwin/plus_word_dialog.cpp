/*
 * Lets the user edit the plus word, its position and its blank. The constructor fills the controls
 * from the options in memory; Confirm reads them back, passes them through PlusWordFromDialog and
 * SavePlusWord, and closes the dialog. Cancel merely rejects, so nothing is stored.
 */
#include "mainwin/plus_word_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "mainwin/field_edit_widget.h"
#include "mainwin/field_rules.h"
#include "mainwin/plus_word.h"
#include "platform/qt_button_row.h"
#include "platform/qt_tab_order.h"
#include "platform/qt_text.h"

namespace vorn::mainwin {

// The word field's callback keeps a reference to the prompter, which therefore has to outlive the
// dialog.
PlusWordDialog::PlusWordDialog(tools::AppState& state, platform::Prompter& prompter, QWidget* parent)
    : SmallDialog(state.options.TopWindowOn, parent),
      state_(state),
      word_(new FieldEdit(kPlusWordBytes, [&prompter] { prompter.Warn(messages::kNoCp932Form); }, this)),
      positions_{new QRadioButton("前に付加", this), new QRadioButton("後に付加", this)},
      blank_(new QCheckBox("半角ｽﾍﾟｰｽを入れる", this)) {
  setObjectName("frmPLUS");
  setWindowTitle("Vornbook ～「＋送出」文字列設定～");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* label = new QLabel("通信ソフトへ送出する際に付加する文字列を設定してください。", this);
  label->setObjectName("labPLUS");
  word_->setObjectName("txtPLUS");
  for (int i = 0; i < 2; ++i) positions_[i]->setObjectName(QString("optPLUS(%1)").arg(i));
  blank_->setObjectName("chkPLUS");
  const platform::ButtonRow buttons = platform::OkCancelRow(*this, "cmdPLUS");
  connect(buttons.ok, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(buttons.cancel, &QPushButton::clicked, this, [this] { reject(); });

  auto* choices = new QHBoxLayout;
  choices->addWidget(word_);
  choices->addWidget(positions_[0]);
  choices->addWidget(positions_[1]);
  choices->addWidget(blank_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addLayout(choices);
  layout->addLayout(buttons.layout);

  const ledger::Options& options = state_.options;
  word_->SetTextFromProgram(platform::FromCp932(options.PlusWord));
  // Any position other than 0 selects the second button, so a stored 2 is shown as "after" and
  // becomes 1 on OK.
  positions_[options.PlusPosition == 0 ? 0 : 1]->setChecked(true);
  platform::TabToCheckedOption({positions_[0], positions_[1]});
  blank_->setChecked(options.PlusSpace != 0);
  word_->selectAll();
  word_->setFocus();
  // Comes last because sizeHint() depends on the finished layout and its texts.
  setFixedSize(sizeHint());
}

void PlusWordDialog::Confirm() {
  // The box takes only text with a cp932 form.
  const std::string typed = platform::ToCp932Lossy(word_->text());
  // Radio buttons with one parent exclude each other, so the state of the second one is enough to
  // tell the position.
  SavePlusWord(PlusWordFromDialog(typed, positions_[1]->isChecked(), blank_->isChecked()),
               state_.settings, state_.options);
  // The dialog closes whether or not the file was written; the options in memory already hold the
  // new values.
  accept();
}

void RunPlusWordDialog(tools::AppState& state, platform::Prompter& prompter, QWidget* parent) {
  PlusWordDialog dialog(state, prompter, parent);
  dialog.exec();
}

}  // namespace vorn::mainwin
