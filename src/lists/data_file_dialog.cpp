/*
 * Lets the user pick the default data file or another one, by typing a name or clicking one in the
 * list. The constructor presets the controls from the ledger in use, ChooseOption enables the name
 * field and list only for the second option, and Confirm passes the choice to the switching
 * functions. The dialog itself changes no ledger state.
 */
#include "lists/data_file_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ledger/data_file_name.h"
#include "lists/data_file_choice.h"
#include "platform/qt_button_row.h"
#include "platform/qt_tab_order.h"
#include "platform/qt_text.h"
#include "text/byte_text.h"

namespace vorn::lists {

DataFileDialog::DataFileDialog(tools::AppState& state, platform::Prompter& prompter,
                               platform::UiHooks& ui, QWidget* parent)
    : SmallDialog(state.options.TopWindowOn, parent),
      state_(state),
      prompter_(prompter),
      ui_(ui),
      options_{new QRadioButton("VORN.DAT を使用する。", this),
               new QRadioButton("別ファイルを使用する。", this)},
      name_(new QLineEdit("*.dat", this)),
      files_(new QListWidget(this)) {
  setObjectName("frmDATAFILE");
  setWindowTitle("Vornbook ～ﾃﾞｰﾀﾌｧｲﾙ設定～");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  for (int i = 0; i < 2; ++i) {
    options_[i]->setObjectName(QString("optDATAFILE(%1)").arg(i));
    // toggled also fires for the button being switched off; reacting only to the one switched on
    // keeps the last call to ChooseOption the right one.
    connect(options_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) ChooseOption(i);
    });
  }
  name_->setObjectName("txtDATAFILE");
  files_->setObjectName("filDATAFILE");
  for (const std::string& file : DataFilesIn(state_.program_dir)) files_->addItem(platform::FromUtf8(file));
  // A click only copies the file name into the field. Confirm reads the field, not the list
  // selection, so the name can still be edited afterwards.
  connect(files_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { name_->setText(item->text()); });

  const platform::ButtonRow buttons = platform::OkCancelRow(*this, "cmdDATAFILE");
  connect(buttons.ok, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(buttons.cancel, &QPushButton::clicked, this, [this] { reject(); });

  auto* other = new QVBoxLayout;
  other->addWidget(options_[1]);
  other->addWidget(name_);
  other->addWidget(files_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(options_[0]);
  layout->addLayout(other);
  layout->addLayout(buttons.layout);

  const std::string& current = state_.ledger.DataFileName();
  // The comparison ignores case because the name in use may be spelt differently from the
  // constant; either spelling selects option 0 and leaves "*.dat" in the field.
  const bool another = !text::EqualsIgnoringAsciiCase(current, ledger::kDefaultDataFileName);
  if (another) name_->setText(platform::FromUtf8(current));
  options_[another ? 1 : 0]->setChecked(true);
  platform::TabToCheckedOption({options_[0], options_[1]});
  ChooseOption(another ? 1 : 0);
  setFixedSize(sizeHint());
}

void DataFileDialog::ChooseOption(int option) {
  name_->setEnabled(option == 1);
  files_->setEnabled(option == 1);
}

// toStdString gives UTF-8, as ChooseOtherDataFile expects. A refusal, a "no" or a failed load all
// come back as false, so the user can try again.
void DataFileDialog::Confirm() {
  const bool chosen = options_[1]->isChecked()
                          ? ChooseOtherDataFile(state_, name_->text().toStdString(), prompter_, ui_)
                          : ChooseDefaultDataFile(state_, prompter_, ui_);
  if (chosen) accept();
}

}  // namespace vorn::lists
