/*
 * Builds the colour dialog from one radio button per element, one push button per colour kind, and
 * the OK and defaults buttons, then hands the decisions to form_. A click on an element goes
 * through ChooseElement, which stores the choice in form_ and then asks it which colour buttons
 * apply. The colour buttons act on that stored element, so the choice has to reach form_ before
 * they are used.
 */
#include "lists/color_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vorn::lists {
namespace {

constexpr const char* kElementCaptions[kColorElementCount] = {
    "ID", "ﾊﾝﾄﾞﾙ", "ｸﾞﾙｰﾌﾟ", "メモ", "DATE", "詳細ﾋﾞｭｰﾜｰ", "ﾌｫｰﾑ"};
constexpr const char* kColorButtonCaptions[kColorButtonCount] = {"背景色", "文字色", "ﾎﾞﾀﾝ文字色"};

}  // namespace

ColorDialog::ColorDialog(mainwin::ColoredWindow& window, tools::AppState& state,
                         platform::Prompter& prompter, QWidget* parent)
    : SmallDialog(state.options.TopWindowOn, parent), form_(window, state.settings, prompter) {
  setObjectName("frmCOLOR");
  setWindowTitle("Vornbook ～色設定～");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* frame = new QGroupBox(this);
  frame->setObjectName("fraCOLOR");
  auto* frame_layout = new QGridLayout(frame);
  auto* elements = new QButtonGroup(this);
  for (int e = 0; e < kColorElementCount; ++e) {
    // The grid fills downwards, four to a column: element 5 lands in row 1, column 1.
    auto* option = new QRadioButton(kElementCaptions[e], frame);
    option->setObjectName(QString("optCOLOR(%1)").arg(e));
    // The button id is the element index, so idClicked can pass its argument straight to
    // ChooseElement.
    elements->addButton(option, e);
    frame_layout->addWidget(option, e % 4, e / 4);
  }
  elements->button(0)->setChecked(true);
  connect(elements, &QButtonGroup::idClicked, this, [this](int e) { ChooseElement(e); });

  auto* color_column = new QVBoxLayout;
  for (int b = 0; b < kColorButtonCount; ++b) {
    color_buttons_[b] = new QPushButton(kColorButtonCaptions[b], this);
    color_buttons_[b]->setObjectName(QString("cmdCOLOR(%1)").arg(b));
    color_buttons_[b]->setAutoDefault(false);
    connect(color_buttons_[b], &QPushButton::clicked, this,
            [this, b] { form_.PressColorButton(static_cast<ColorButton>(b)); });
    color_column->addWidget(color_buttons_[b]);
  }

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("cmdCOLOROK(0)");
  auto* defaults = new QPushButton("初期値", this);
  defaults->setObjectName("cmdCOLOROK(1)");
  for (QPushButton* button : {ok, defaults}) button->setAutoDefault(false);
  // The write failure is told through the settings; the colours stay shown either way.
  connect(ok, &QPushButton::clicked, this, [this] {
    form_.Ok();
    accept();
  });
  connect(defaults, &QPushButton::clicked, this, [this] { form_.ApplyDefaults(); });
  auto* confirm_row = new QHBoxLayout;
  confirm_row->addStretch();
  confirm_row->addWidget(ok);
  confirm_row->addWidget(defaults);

  auto* top = new QHBoxLayout;
  top->addWidget(frame);
  top->addLayout(color_column);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(confirm_row);

  // idClicked reports user clicks only, not the setChecked above, so the first element's button
  // states have to be set here.
  ChooseElement(0);
  setFixedSize(sizeHint());
}

void ColorDialog::ChooseElement(int element) {
  form_.ChooseElement(element);
  for (int b = 0; b < kColorButtonCount; ++b) {
    color_buttons_[b]->setEnabled(form_.Enabled(static_cast<ColorButton>(b)));
  }
}

}  // namespace vorn::lists
