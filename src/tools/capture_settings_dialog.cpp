/*
 * Builds the window around a CaptureSettingsForm and keeps the two in step. The constructor
 * creates the widgets, opens the form from the in-memory rules, and only then connects the
 * signals. From there each click on an option or a box goes to the form, which decides what it
 * means, and Sync copies the whole form state back to the widgets. The widgets therefore hold no
 * state of their own that counts; OK saves from the form, and cancelling drops it.
 */
#include "tools/capture_settings_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/qt_tab_order.h"
#include "ledger/marks.h"

namespace vorn::tools {
namespace {

constexpr int kHelpContext = 70000;

QGroupBox* Frame(const char* name, const char* caption, QWidget* parent) {
  auto* frame = new QGroupBox(QString::fromUtf8(caption), parent);
  frame->setObjectName(QString::fromUtf8(name));
  return frame;
}

// Checks the button at position `chosen` and unchecks the others; a value of -1 leaves the whole
// array unchecked.
void SetChosen(const std::vector<QRadioButton*>& buttons, int chosen) {
  for (size_t i = 0; i < buttons.size(); ++i) {
    // Holds back the button's own signals, so that setting it from the form is not reported as a
    // change.
    const QSignalBlocker block(buttons[i]);
    buttons[i]->setChecked(static_cast<int>(i) == chosen);
  }
}

void SetPair(const std::vector<QRadioButton*>& buttons, const OptionPair& pair) {
  SetChosen(buttons, pair.chosen);
  for (QRadioButton* b : buttons) b->setEnabled(pair.enabled);
}

// Copies both the check and the enabled state, since the form can change either one without a
// click on this box.
void SetBox(QCheckBox* widget, const CheckBox& box) {
  const QSignalBlocker block(widget);
  widget->setChecked(box.checked);
  widget->setEnabled(box.enabled);
}

}  // namespace

// The settings and the in-memory rules are kept as references and written on OK, so both must
// outlive the dialog.
CaptureSettingsDialog::CaptureSettingsDialog(ledger::Settings& settings,
                                             ledger::CaptureRules& in_memory, bool idpick_source,
                                             int top_window_on, std::function<void(int)> show_help,
                                             QWidget* parent)
    : SmallDialog(top_window_on, parent), settings_(settings), in_memory_(in_memory), show_help_(std::move(show_help)) {
  setObjectName("frmCOLISTSAVE");
  setWindowTitle(QString::fromUtf8("Vornbook ～取込リスト登録設定～"));

  auto* date_frame = Frame("fraCOLISTSAVE1", "DATEデータ", this);
  auto* date_layout = new QVBoxLayout(date_frame);
  auto* date_group =
      OptionArray("optDATESAVE", {"現在日時", "取得したDATEデータ", "ﾌｧｲﾙのﾀｲﾑｽﾀﾝﾌﾟ"}, date_save_, date_layout);

  auto* memo_frame = Frame("fraCOLISTSAVE2", "メモデータ", this);
  auto* memo_layout = new QVBoxLayout(memo_frame);
  auto* memo_group =
      OptionArray("optMEMOSAVE", {"何も登録しない", "取得した登録元の名称"}, memo_save_, memo_layout);

  auto* group_frame = Frame("fraCOLISTSAVE3", "ｸﾞﾙｰﾌﾟﾃﾞｰﾀ", this);
  auto* group_layout = new QGridLayout(group_frame);
  // Position 0 is the unmarked group and position g the symbol of group g, so a button's position
  // is the group number that the form stores.
  std::vector<std::string> marks = {"無印"};
  for (int g = 1; g < ledger::kGroupCount; ++g) marks.emplace_back(ledger::GroupSymbolUtf8(g));
  // The pointers are collected only once `marks` is complete, because growing that vector can move
  // its strings. They need to last just for the OptionArray call, which copies the texts into the
  // buttons.
  std::vector<const char*> mark_captions;
  for (const auto& m : marks) mark_captions.push_back(m.c_str());
  // No layout is passed because the loop below places the buttons in the grid itself.
  auto* gp_group = OptionArray("optGPSAVE", mark_captions, group_, nullptr);
  for (size_t i = 0; i < group_.size(); ++i) {
    // Fills the grid column by column, five buttons to a column: button 7 lands in row 2 of column
    // 1.
    group_layout->addWidget(group_[i], static_cast<int>(i % 5), static_cast<int>(i / 5));
  }

  auto* pre_frame = Frame("fraCOLISTSAVE4", "登録されているデータとの兼ね合い", this);
  auto* pre_layout = new QVBoxLayout(pre_frame);
  auto* pre_row = new QHBoxLayout;
  auto* pre_group = OptionArray("optPRESAVE", {"無視する", "上書きする"}, pre_save_, pre_row);
  pre_layout->addLayout(pre_row);

  auto* fields = Frame("fraCOLISTSAVE5", "", pre_frame);
  auto* fields_layout = new QGridLayout(fields);
  // The captions stand in the order of kHandleBox, kDateBox, kMemoBox and kGroupBox, because the
  // loop index is also the box number given to the form.
  const char* box_captions[] = {"ハンドルデータ", "DATEデータ", "メモデータ", "グループデータ"};
  for (int k = 0; k < 4; ++k) {
    pre_save_boxes_.push_back(Box(("chkPRESAVE(" + std::to_string(k) + ")").c_str(), box_captions[k]));
    fields_layout->addWidget(pre_save_boxes_.back(), k, 0);
  }
  auto* han_frame = Frame("fraHANOPT", "", fields);
  auto* han_group = OptionArray("optHANOVER", {"普通に上書きする", "詳細データへの移行ﾓｰﾄﾞ(詳しくはﾍﾙﾌﾟ参照)"},
                                han_over_, new QVBoxLayout(han_frame));
  auto* date_opt_frame = Frame("fraDATEOPT", "", fields);
  auto* date_opt_group = OptionArray("optDATEOPT", {"全て上書きする", "登録年月日より古かったら、上書きする"},
                                     date_opt_, new QVBoxLayout(date_opt_frame));
  auto* memo_opt_frame = Frame("fraMEMOOPT", "", fields);
  auto* memo_opt_group = OptionArray("optPREMEMO", {"全て上書きする", "メモデータが未登録の場合のみ、登録する"},
                                     pre_memo_, new QVBoxLayout(memo_opt_frame));
  // Each option frame shares the row of the box it belongs to; the group box in row 3 has no
  // further options.
  fields_layout->addWidget(han_frame, 0, 1);
  fields_layout->addWidget(date_opt_frame, 1, 1);
  fields_layout->addWidget(memo_opt_frame, 2, 1);
  pre_layout->addWidget(fields);
  ask_each_time_ = Box("chkPRESAVEOK", "上書きするか否か、その都度、問い合わせをする");
  pre_layout->addWidget(ask_each_time_);

  auto* pick_frame = Frame("Frame3D1", "IDPICKﾌｧｲﾙ ｵﾌﾟｼｮﾝ", this);
  auto* pick_layout = new QVBoxLayout(pick_frame);
  idpick_ = Box("chkIPOPT", "ﾒﾓを詳細ﾃﾞｰﾀに書き出す");
  pick_layout->addWidget(idpick_);

  auto* note = new QLabel(QString::fromUtf8("注）ハンドルのないデータは登録の対象になりません。"), this);
  note->setObjectName("labPRESAVE(1)");

  auto* buttons = new QHBoxLayout;
  const char* button_captions[] = {"OK", "ｷｬﾝｾﾙ", "ﾍﾙﾌﾟ"};
  QPushButton* command[3];
  for (int i = 0; i < 3; ++i) {
    command[i] = new QPushButton(QString::fromUtf8(button_captions[i]), this);
    command[i]->setObjectName(QString("cmdCOLISTSAVE(%1)").arg(i));
    buttons->addWidget(command[i]);
  }
  command[0]->setDefault(true);

  auto* left = new QVBoxLayout;
  left->addWidget(date_frame);
  left->addWidget(memo_frame);
  left->addWidget(group_frame);
  auto* right = new QVBoxLayout;
  right->addWidget(pre_frame);
  right->addWidget(pick_frame);
  right->addWidget(note);
  right->addStretch();
  right->addLayout(buttons);
  auto* top = new QHBoxLayout(this);
  top->addLayout(left);
  top->addLayout(right);

  for (const auto* options : {&date_save_, &memo_save_, &group_, &pre_save_, &han_over_, &date_opt_, &pre_memo_}) {
    platform::TabToCheckedOption(*options);
  }

  // The form starts from the rules in memory, not from a fresh read of the settings file, and Sync
  // shows them before any signal is connected.
  form_.Open(in_memory_, idpick_source);
  Sync();

  // Connects one option array to the form method that takes its choice. The inner lambda copies
  // `choose`, because the connection lives on after this helper has gone out of scope.
  auto on = [this](QButtonGroup* group, void (CaptureSettingsForm::*choose)(int)) {
    connect(group, &QButtonGroup::idClicked, this, [this, choose](int id) {
      (form_.*choose)(id);
      // Needed even when the choice stays the same: the arrays are not exclusive, so clicking the
      // chosen button unchecks it on screen, and this checks it again.
      Sync();
    });
  };
  on(date_group, &CaptureSettingsForm::ChooseDateSave);
  on(memo_group, &CaptureSettingsForm::ChooseMemoSave);
  on(gp_group, &CaptureSettingsForm::ChooseGroup);
  on(pre_group, &CaptureSettingsForm::ChoosePreSave);
  on(han_group, &CaptureSettingsForm::ChooseHanOver);
  on(date_opt_group, &CaptureSettingsForm::ChooseDateOpt);
  on(memo_opt_group, &CaptureSettingsForm::ChoosePreMemo);
  for (int k = 0; k < 4; ++k) {
    // Uses clicked rather than toggled because setChecked does not emit clicked, so only the
    // user's action reaches the form. The widget has already flipped by then; the form flips its
    // own copy and Sync makes the two agree.
    connect(pre_save_boxes_[static_cast<size_t>(k)], &QCheckBox::clicked, this, [this, k] {
      form_.ClickPreSave(k);
      Sync();
    });
  }
  connect(ask_each_time_, &QCheckBox::clicked, this, [this] {
    form_.ClickAskEachTime();
    Sync();
  });
  connect(idpick_, &QCheckBox::clicked, this, [this] {
    form_.ClickIdpick();
    Sync();
  });
  connect(command[0], &QPushButton::clicked, this, &CaptureSettingsDialog::Ok);
  // Cancelling needs no undo, since the clicks have changed only form_ and not the rules in
  // memory.
  connect(command[1], &QPushButton::clicked, this, &QDialog::reject);
  connect(command[2], &QPushButton::clicked, this, [this] {
    if (show_help_) show_help_(kHelpContext);
  });
}

// Creates one radio button per caption and appends it to `buttons`, which must be empty on entry:
// the group id is the caption's index, and SetChosen relies on it matching the position in the
// vector. A null `layout` leaves the placing to the caller.
QButtonGroup* CaptureSettingsDialog::OptionArray(const char* name,
                                                 const std::vector<const char*>& captions,
                                                 std::vector<QRadioButton*>& buttons,
                                                 QLayout* layout) {
  auto* group = new QButtonGroup(this);
  // Qt does not let the checked button of an exclusive group be unchecked directly, which
  // SetChosen does when it goes through the buttons one by one. Automatic exclusivity is switched
  // off below for the same reason.
  group->setExclusive(false);  // the form decides which option is chosen
  for (size_t i = 0; i < captions.size(); ++i) {
    auto* button = new QRadioButton(QString::fromUtf8(captions[i]), this);
    button->setObjectName(QString("%1(%2)").arg(name).arg(i));
    button->setAutoExclusive(false);
    group->addButton(button, static_cast<int>(i));
    buttons.push_back(button);
    if (layout) layout->addWidget(button);
  }
  return group;
}

QCheckBox* CaptureSettingsDialog::Box(const char* name, const char* caption) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), this);
  box->setObjectName(QString::fromUtf8(name));
  return box;
}

// Refreshes every control, not just the clicked one, because a single click can reach far:
// choosing to ignore known IDs clears the four field boxes and the question box and disables
// options.
void CaptureSettingsDialog::Sync() {
  SetChosen(date_save_, form_.date_save());
  SetChosen(memo_save_, form_.memo_save());
  SetChosen(group_, form_.group());
  SetChosen(pre_save_, form_.pre_save().chosen);
  SetPair(han_over_, form_.han_over());
  SetPair(date_opt_, form_.date_opt());
  SetPair(pre_memo_, form_.pre_memo());
  for (int k = 0; k < 4; ++k) SetBox(pre_save_boxes_[static_cast<size_t>(k)], form_.pre_save_box(k));
  SetBox(ask_each_time_, form_.ask_each_time());
  SetBox(idpick_, form_.idpick());
}

void CaptureSettingsDialog::Ok() {
  save_capture_settings(form_, settings_, in_memory_);
  accept();
}

}  // namespace vorn::tools
