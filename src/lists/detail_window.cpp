/*
 * Shows and edits one detail text in a dialog with a save button, an ID panel and a plain text
 * box. Run loads the file through Open, which keeps the file's bytes for the checked save and the
 * shown text as the last saved state. Edits that go through the hooks or the menu first put a copy
 * of the whole text in undo_text_. The box holds Unicode with LF line ends, while saving writes
 * cp932 with CR LF. Esc, the menu and the window frame all close through closeEvent, which asks
 * about unsaved changes.
 */
#include "lists/detail_window.h"

#include <cerrno>
#include <cstring>

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include <cstdint>
#include <functional>
#include <vector>

#include "ledger/detail_text.h"
#include "ledger/font_setting.h"
#include "ledger/settings_keys.h"
#include "platform/color_value.h"
#include "platform/menu_caption.h"
#include "platform/qt_color.h"
#include "platform/qt_fonts.h"
#include "platform/qt_text.h"
#include "platform/qt_window_geometry.h"
#include "text/byte_text.h"
#include "text/cp932.h"
#include "tools/qt_window_placement.h"

namespace vorn::lists {

namespace keys = ledger::keys;

namespace {

constexpr std::string_view kCaption = "Vornbook ～詳細～";
constexpr std::string_view kChangedQuestion = "データが更新されています。\n保存しますか？";
constexpr const char* kSaveIcon = ":/icons/save.svg";

// The text box holds at most this many characters; a paste that would go beyond it is
// refused rather than cut.
constexpr int kTextBoxLimit = 65535;

// Layout in twips: the save button at the top left, the ID panel beside it reaching to 680
// twips short of the window's right edge, the text box below both.
constexpr int kButtonLeft = 60;
constexpr int kButtonTop = 60;
constexpr int kButtonWidth = 480;
constexpr int kButtonHeight = 420;
constexpr int kPanelLeft = 600;
constexpr int kPanelRightGap = 680;
// The button ends at 60 + 420 = 480, which leaves a gap of 60 above the text box.
constexpr int kTextTop = 540;
constexpr int kMinimumHeight = 1170;
// Until a size is saved: room for a note of some lines.
constexpr int kFirstWidthTwips = 6000;
constexpr int kFirstHeightTwips = 4500;

}  // namespace

// The detail text box: plain text whose changes all go through the window, so the one-level undo is
// taken before every character key, cut, paste and delete, and the clipboard is ours.
class DetailTextEdit final : public QPlainTextEdit {
 public:
  // The window's constructor fills these in before the box can get input. The functions are called
  // unchecked, and an empty std::function would throw; only context_menu may stay null.
  struct Hooks {
    std::function<void()> before_typing;
    std::function<void(const QString&)> paste_text;
    std::function<void()> undo, cut, copy, paste;
    QMenu* context_menu = nullptr;
  };

  explicit DetailTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("txtBM");
    // Qt's own undo history would run beside the window's single copy, and the two would disagree.
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setAcceptDrops(false);
  }

  Hooks hooks;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Holds pointers to the hooks, so building the table at each key press copies no function. A
    // match returns before the base class sees the key, whose own cut and paste would go past the
    // window.
    const std::pair<QKeySequence::StandardKey, std::function<void()>*> commands[] = {
        {QKeySequence::Undo, &hooks.undo}, {QKeySequence::Cut, &hooks.cut},
        {QKeySequence::Copy, &hooks.copy}, {QKeySequence::Paste, &hooks.paste}};
    for (const auto& [key, command] : commands) {
      if (event->matches(key)) {
        (*command)();
        return;
      }
    }
    // The one-level undo has nothing to redo, so the key is dropped before the base class can act
    // on it.
    if (event->matches(QKeySequence::Redo)) return;
    if (IsCharacterKey(*event)) hooks.before_typing();
    QPlainTextEdit::keyPressEvent(event);
  }

  void inputMethodEvent(QInputMethodEvent* event) override {
    // While a conversion is still being composed the commit string is empty, so only text really
    // entered renews the undo copy.
    if (!event->commitString().isEmpty()) hooks.before_typing();
    QPlainTextEdit::inputMethodEvent(event);
  }

  // The selection paste of the middle mouse button comes this way.
  bool canInsertFromMimeData(const QMimeData* source) const override { return source->hasText(); }
  // Hands the text to the window instead of inserting it, so that the line ends, the size limit
  // and the undo copy are handled as for any other paste.
  void insertFromMimeData(const QMimeData* source) override {
    if (source->hasText()) hooks.paste_text(source->text());
  }

  void contextMenuEvent(QContextMenuEvent* event) override {
    if (hooks.context_menu) hooks.context_menu->exec(event->globalPos());
  }

 private:
  // A key that produces a character, Backspace and Enter included; not Delete, the cursor
  // keys or control combinations.
  static bool IsCharacterKey(const QKeyEvent& event) {
    // These keys are named because their text is a control character, which the isPrint test below
    // would turn down.
    switch (event.key()) {
      case Qt::Key_Backspace:
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Tab:
        return true;
      case Qt::Key_Delete:
        return false;
      default:
        return !event.text().isEmpty() && event.text().front().isPrint();
    }
  }
};

// Only prepares the window; no text is loaded before Open. path_ may come out empty for an ID
// without a detail file, and Open and Save both check for that.
DetailWindow::DetailWindow(tools::AppState& state, platform::Prompter& prompter,
                           platform::Clipboard& clipboard, std::string_view id,
                           std::string_view handle, QWidget* parent)
    : QDialog(parent),
      state_(state),
      prompter_(prompter),
      clipboard_(clipboard),
      id_(id),
      path_(state.ledger.DetailFilePath(id)),
      menu_bar_(new QMenuBar(this)),
      save_button_(new QPushButton(this)),
      panel_(new QLabel(this)),
      text_(new DetailTextEdit(this)) {
  setWindowTitle(platform::FromUtf8(kCaption));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
  setSizeGripEnabled(false);

  // The layout holds nothing but the menu bar; the button, the panel and the text box are placed
  // by LayOut at each resize.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(menu_bar_);
  // Has to come before the hooks are set, which take the value of edit_menu_, and before
  // ReadSettings, which may tick on_top_item_.
  BuildMenus();

  save_button_->setObjectName("cmdBMSAVE");
  save_button_->setAccessibleName("保存");
  if (QFile::exists(kSaveIcon)) {
    save_button_->setIcon(QIcon(kSaveIcon));
  } else {
    save_button_->setText("保存");
  }
  connect(save_button_, &QPushButton::clicked, this, [this] { Save(); });
  // A push button in a QDialog is auto-default unless told otherwise, and Enter could then press
  // it.
  save_button_->setAutoDefault(false);

  panel_->setObjectName("pnlBM");
  panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // The two fields are joined while still cp932 and converted once.
  panel_->setText(platform::FromCp932(std::string(text::Trim(id)) + " " + std::string(text::Trim(handle))));

  text_->hooks = {
      [this] { TakeUndo(); },
      [this](const QString& pasted) { InsertPasted(pasted); },
      [this] { Undo(); },
      [this] { Cut(); },
      [this] { Copy(); },
      [this] { Paste(); },
      edit_menu_,
  };

  setMinimumHeight(tools::TwipsToPixels(*this, kMinimumHeight));
  // Never so narrow that a menu title hides behind the menu bar's extension button.
  setMinimumWidth(menu_bar_->sizeHint().width());
  ReadSettings();
}

DetailWindow::~DetailWindow() = default;

void DetailWindow::BuildMenus() {
  struct Item {
    const char* name;  // nothing: a separator
    std::string_view caption;
    std::function<void()> command;
    // Address of the member that receives the action, for items that are enabled or ticked later.
    QAction** keep = nullptr;
  };
  struct Menu {
    std::string_view caption;
    std::vector<Item> items;
    QMenu** keep = nullptr;
  };
  // The five edit items, the edit menu and the on-top item are dereferenced after the loop, so
  // their rows must go on giving the address of a member.
  const Menu menus[] = {
      {"ファイル(&F&ﾊ)",
       {{"mnuSAVE", "保存(&S&ﾄ)", [this] { Save(); }},
        {"mnuCLOSE", "閉じる(&C&ｿ)", [this] { close(); }}}},
      {"編集(&E&ｲ)",
       {{"mnuUNDO", "やり直し(&U&ﾅ)", [this] { Undo(); }, &undo_item_},
        {nullptr, {}, {}},
        {"mnuCUT", "切り取り(&T&ｶ)", [this] { Cut(); }, &cut_item_},
        {"mnuCOPY", "コピー(&C&ｿ)", [this] { Copy(); }, &copy_item_},
        {"mnuPASTE", "張り付け(&P&ｾ)", [this] { Paste(); }, &paste_item_},
        {"mnuDELETE", "削除(&D&ｼ)", [this] { DeleteSelection(); }, &delete_item_}},
       &edit_menu_},
      {"設定(&S&ﾄ)",
       {{"mnuTOP", "常に前面に表示する(&T&ｶ)", [this] { ToggleOnTop(); }, &on_top_item_},
        {nullptr, {}, {}},
        {"mnuFONT", "フォント設定(&F&ﾊ)...", [this] { ChooseFont(); }}}},
  };
  for (const Menu& m : menus) {
    QMenu* menu = menu_bar_->addMenu(platform::MenuText(m.caption));
    if (m.keep) *m.keep = menu;
    for (const Item& item : m.items) {
      if (!item.name) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(platform::MenuText(item.caption));
      action->setObjectName(item.name);
      connect(action, &QAction::triggered, this, item.command);
      if (item.keep) *item.keep = action;
    }
  }
  on_top_item_->setCheckable(true);
  for (QAction* item : {undo_item_, cut_item_, copy_item_, paste_item_, delete_item_}) {
    item->setEnabled(false);
  }
  // The menu bar and the text box's context menu open this same menu, so one connection brings the
  // items up to date for both.
  connect(edit_menu_, &QMenu::aboutToShow, this, [this] { UpdateEditItems(); });
}

void DetailWindow::ReadSettings() {
  const auto& settings = state_.settings;
  if (settings.Read(keys::TopDetailWindow) == 1) {
    on_top_ = true;
    platform::SetTopmost(*this, true);
    on_top_item_->setChecked(true);
  }
  tools::RestorePlacement(*this, settings, keys::MemoPlacement,
                          QSize(kFirstWidthTwips, kFirstHeightTwips));
  ApplyFont(ledger::ReadFont(settings, keys::DetailFont));
  text_->clear();
}

// font_ keeps the size after ApplicableFontSize, not the one asked for. ChooseFont stores font_,
// so the settings hold the font that is really shown.
void DetailWindow::ApplyFont(const platform::FontChoice& font) {
  font_ = font;
  font_.point_size = platform::ApplicableFontSize(font.point_size);
  text_->setFont(platform::ToQFont(font_));
  QPalette palette = text_->palette();
  palette.setColor(QPalette::Text, platform::ToQColor(font_.color, palette));
  text_->setPalette(palette);
}

// False means that a warning was given and Run must not show the dialog.
bool DetailWindow::Open() {
  if (!path_) {
    prompter_.Warn(ledger::messages::NoDetailWindow(id_));
    return false;
  }
  const ledger::DetailLoad loaded = ledger::LoadDetailText(*path_);
  switch (loaded.status) {
    case ledger::DetailLoadStatus::NoFile:
      // A detail without a file is no error: the box stays empty and the window opens.
      break;
    case ledger::DetailLoadStatus::TooLarge:
      prompter_.Warn(ledger::messages::DetailFileTooLarge(*path_));
      return false;
    case ledger::DetailLoadStatus::Unreadable:
      prompter_.Warn(ledger::messages::DetailFileUnreadable(*path_));
      return false;
    case ledger::DetailLoadStatus::Loaded:
      // A detail text another editor saved as UTF-8 is shown as it is; saving writes cp932.
      text_->setPlainText(QString::fromStdString(text::IncomingToUtf8(ledger::ToLf(loaded.text))));
      break;
  }
  // The bytes as read, before any conversion; Save passes them on as the state of the file this
  // window started from.
  file_bytes_ = loaded.file;
  // Read back from the box rather than taken from the file, so that it has been through the same
  // conversions as the text it stands against later.
  saved_text_ = Text();
  undo_text_.reset();
  // Typing goes on where the text ends.
  text_->moveCursor(QTextCursor::End);
  text_->setFocus();
  return true;
}

// Rejected comes back after a failed opening and after an ordinary close alike, so the result does
// not tell whether anything was saved.
int DetailWindow::Run() {
  if (!Open()) return QDialog::Rejected;
  return exec();
}

QString DetailWindow::Text() const { return text_->toPlainText(); }

// True only when the text in the box has been written; ConfirmClose relies on this to keep the
// window open otherwise. A character without a cp932 form stops the save before the file is
// touched, which is also why the result of Utf8ToCp932 can be dereferenced below.
bool DetailWindow::Save() {
  if (!path_) return false;
  const QString shown = Text();
  const std::string utf8 = shown.toStdString();
  if (const auto bad = ledger::FirstCharWithoutCp932(utf8)) {
    prompter_.Warn(ledger::messages::NoCp932Form(*bad));
    return false;
  }
  ledger::DetailSave save;
  int error = 0;
  {
    // Lasts until the closing brace, so the busy state is over before the warnings below are
    // shown.
    platform::BusyScope busy(ui_);
    save = ledger::SaveDetailTextChecked(state_.ledger.Lock(), *path_,
                                         ledger::ToCrLf(*text::Utf8ToCp932(utf8)), file_bytes_,
                                         prompter_);
    // Copied at once, because the end of the busy scope or the building of the message may
    // overwrite errno before strerror reads it.
    error = errno;
  }
  switch (save.status) {
    case ledger::DetailSaveStatus::NotSaved:
      return false;
    // The file's other text replaces what was in the box and becomes the new saved state; with the
    // undo copy dropped, undo does not bring the earlier text back. False keeps the window open
    // when the save was part of closing.
    case ledger::DetailSaveStatus::TookTheirs:
      text_->setPlainText(QString::fromStdString(text::IncomingToUtf8(ledger::ToLf(save.theirs.text))));
      file_bytes_ = save.written;
      saved_text_ = Text();
      undo_text_.reset();
      return false;
    case ledger::DetailSaveStatus::TooLarge:
      prompter_.Warn(ledger::messages::kDetailTextTooLarge);
      return false;
    case ledger::DetailSaveStatus::WriteFailed:
      prompter_.Warn(ledger::messages::DetailFileNotWritten(*path_, std::strerror(error)));
      return false;
    case ledger::DetailSaveStatus::Saved:
      // The next save then starts from the bytes just written, not from those loaded at opening.
      file_bytes_ = save.written;
      saved_text_ = shown;
      return true;
  }
  return false;
}

// After Yes the window closes only if Save succeeds, so a failed save loses no text. Any answer
// but Yes or No, such as Cancel, keeps the window open.
bool DetailWindow::ConfirmClose() {
  if (!IsChanged()) return true;
  switch (prompter_.Message(kChangedQuestion, platform::Icon::Question,
                            platform::Buttons::YesNoCancel)) {
    case platform::Answer::Yes:
      return Save();
    case platform::Answer::No:
      return true;
    default:
      return false;
  }
}

void DetailWindow::closeEvent(QCloseEvent* event) {
  if (!ConfirmClose()) {
    event->ignore();
    return;
  }
  // Written only once the close is certain, so a cancelled close leaves the settings alone.
  WritePlacement();
  saved_text_.clear();
  undo_text_.reset();
  event->accept();
  // Ends the event loop of exec. The base class's closeEvent is not called, since it would call
  // reject, which here leads back to close.
  QDialog::done(QDialog::Rejected);
}

// Esc in a QDialog calls reject, which by itself would hide the window without a question. Going
// through close brings it to closeEvent.
void DetailWindow::reject() { close(); }

void DetailWindow::WritePlacement() {
  if (!isMinimized()) tools::SavePlacement(*this, state_.settings, keys::MemoPlacement);
}

void DetailWindow::UpdateEditItems() {
  const bool selected = text_->textCursor().hasSelection();
  cut_item_->setEnabled(selected);
  copy_item_->setEnabled(selected);
  delete_item_->setEnabled(selected);
  // The clipboard may give no text or an empty one; in both cases there is nothing to paste.
  const auto clip = clipboard_.Text();
  paste_item_->setEnabled(clip && !clip->empty());
  undo_item_->setEnabled(CanUndo());
}

// Overwrites the earlier copy, so undo goes back a single change: after typing a, b and c into an
// empty box the copy is "ab", and undo removes only the c.
void DetailWindow::TakeUndo() { undo_text_ = Text(); }

void DetailWindow::Undo() {
  if (!undo_text_) return;
  text_->setPlainText(*undo_text_);
  // The copy is used up, so a second undo in a row does nothing.
  undo_text_.reset();
}

void DetailWindow::Cut() {
  QTextCursor cursor = text_->textCursor();
  if (!cursor.hasSelection()) return;
  TakeUndo();
  // The fragment's toPlainText gives "\n" between lines, where the cursor's selectedText would
  // give Unicode paragraph separators.
  clipboard_.SetText(cursor.selection().toPlainText().toStdString());
  cursor.removeSelectedText();
}

void DetailWindow::Copy() {
  const QTextCursor cursor = text_->textCursor();
  if (cursor.hasSelection()) clipboard_.SetText(cursor.selection().toPlainText().toStdString());
}

void DetailWindow::Paste() {
  const auto clip = clipboard_.Text();
  if (clip && !clip->empty()) InsertPasted(QString::fromStdString(*clip));
}

void DetailWindow::InsertPasted(const QString& pasted) {
  // The text box treats a lone CR as a line end of its own: CR LF must become one "\n".
  const QString text = QString::fromStdString(ledger::ToLf(pasted.toStdString()));
  QTextCursor cursor = text_->textCursor();
  const qsizetype selected = cursor.selectionEnd() - cursor.selectionStart();
  // The paste replaces the selection, so the selected characters count as free. With 65530
  // characters and 10 of them selected, 15 more make 65535 and go in, while 16 are refused. The
  // test stands before TakeUndo, so a refused paste leaves the undo copy as it was.
  if (Text().size() - selected + text.size() > kTextBoxLimit) {
    prompter_.Warn(platform::kClipboardTextTooLarge);
    return;
  }
  TakeUndo();
  cursor.insertText(text);
  // Leaves the caret behind the pasted text with nothing selected.
  text_->setTextCursor(cursor);
}

void DetailWindow::DeleteSelection() {
  QTextCursor cursor = text_->textCursor();
  if (!cursor.hasSelection()) return;
  TakeUndo();
  cursor.removeSelectedText();
}

void DetailWindow::ToggleOnTop() {
  on_top_ = !on_top_;
  platform::SetTopmost(*this, on_top_);
  state_.settings.Write(keys::TopDetailWindow, on_top_ ? 1 : 0);
  // The checkable action has already flipped its own tick by now; setting it from on_top_ keeps
  // the two in step.
  on_top_item_->setChecked(on_top_);
}

void DetailWindow::ChooseFont() {
  const auto chosen = prompter_.ChooseFont(font_, /*with_effects=*/true);
  if (!chosen) return;
  ApplyFont(*chosen);
  ledger::WriteFont(state_.settings, keys::DetailFont, font_);
}

void DetailWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayOut();
}

void DetailWindow::LayOut() {
  const auto px = [this](int twips) { return tools::TwipsToPixels(*this, twips); };
  // Child positions count from the dialog's top edge, so the menu bar's height is added to each of
  // them.
  const int top = menu_bar_->sizeHint().height();
  save_button_->setGeometry(px(kButtonLeft), top + px(kButtonTop), px(kButtonWidth), px(kButtonHeight));
  save_button_->setIconSize(save_button_->size() * 3 / 4);
  // kPanelRightGap comes off the width, not the right edge: in a window of 6000 twips the panel is
  // 5320 wide and, starting at 600, ends at 5920. In a very narrow window the width stops at 0.
  panel_->setGeometry(px(kPanelLeft), top + px(kButtonTop), std::max(0, width() - px(kPanelRightGap)),
                      px(kButtonHeight));
  const int text_top = top + px(kTextTop);
  // Takes all the height that is left; at 96 dots per inch it starts 36 pixels below the menu bar.
  // A window shorter than that gives a height of 0, not a negative one.
  text_->setGeometry(0, text_top, width(), std::max(0, height() - text_top));
}

}  // namespace vorn::lists
