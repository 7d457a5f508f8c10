#include "mainwin/clipboard_commands.h"

#include "capture/capture_context.h"
#include "capture/capture_line.h"
#include "capture/capture_list.h"
#include "capture/capture_parser.h"
#include "capture/capture_state.h"
#include "ledger/id_record.h"
#include "ledger/marks.h"
#include "mainwin/field_clear.h"
#include "mainwin/field_rules.h"
#include "text/byte_text.h"
#include "text/cp932.h"

namespace vorn::mainwin {
namespace {

namespace cm = capture::call_mode;

constexpr std::string_view kUnreadable = "クリップボードの文字列に、取り込めない文字が含まれています。";
constexpr std::string_view kBlanksOnly = "空白字のみの入力は出来ません";
constexpr int kMemoPasteWidth = 41;

// The first `n` characters of cp932 text.
std::string_view FirstCharacters(std::string_view s, int n) {
  size_t at = 0;
  for (int i = 0; i < n && at < s.size(); ++i) {
    at += text::IsLeadByte(static_cast<unsigned char>(s[at])) && at + 1 < s.size() ? 2 : 1;
  }
  return s.substr(0, at);
}

// A line copied from the capture or online list: a status mark of three columns ("   ",
// "■ " or "▼ "), the number, and the ID at columns 8-15 and the handle at 17-36, each
// field followed by a blank (the short listed forms end after the ID or the handle).
bool IsCapturedListLine(std::string_view line) {
  static const std::string kNotInLedger = text::Cp932("■ ");
  static const std::string kJustRegistered = text::Cp932("▼ ");
  const std::string_view mark = text::Columns(line, 1, 3);
  auto blank_or_end = [line](int column) {
    return !text::ColumnExists(line, column) || text::ColumnIsBlank(line, column);
  };
  return (mark == "   " || mark == kNotInLedger || mark == kJustRegistered) &&
         text::ColumnIsBlank(line, 7) && text::ColumnExists(line, 8) &&
         !text::ColumnIsBlank(line, 8) && blank_or_end(16) && blank_or_end(37);
}

// The line-end cleaning of the parser on a copy.
std::string WithoutLineEnds(std::string_view s) {
  std::string cleaned(s);
  capture::StripLineEnds(cleaned);
  return cleaned;
}

}  // namespace

ClipboardCommands::ClipboardCommands(EditStrip& strip, RecordCommands& records,
                                     tools::AppState& state, platform::Prompter& prompter,
                                     platform::Clipboard& clipboard)
    : strip_(strip), records_(records), state_(state), prompter_(prompter), clipboard_(clipboard) {}

std::optional<std::string> ClipboardCommands::ClipboardText() {
  const std::string utf8 = clipboard_.Text().value_or("");
  // A cp932 text is never longer than its UTF-8 form, so a huge text is refused unconverted.
  if (utf8.size() > 3 * kClipboardLimit) {
    prompter_.Warn(platform::kClipboardTextTooLarge);
    return std::nullopt;
  }
  std::optional<std::string> cp932;
  if (utf8.find('\0') == std::string::npos) cp932 = text::Utf8ToCp932(utf8);
  if (!cp932) {
    prompter_.Warn(kUnreadable);
    return std::nullopt;
  }
  if (cp932->size() > kClipboardLimit) {
    prompter_.Warn(platform::kClipboardTextTooLarge);
    return std::nullopt;
  }
  return cp932;
}

bool ClipboardCommands::ParsePaste(std::string text, int mode) {
  capture::CaptureState& cs = state_.capture;
  cs.CurrentLine = std::move(text);
  cs.CallMode = static_cast<std::int16_t>(mode);
  // A paste lists nothing: the parser gets two lists of its own for this one line.
  capture::VectorCaptureList no_capture_list;
  capture::VectorCaptureList no_online_list;
  capture::CaptureContext context{cs,           state_.ledger,       state_.options,
                                  state_.settings, prompter_,        platform::NoUiHooks(),
                                  state_.clock, no_capture_list,     no_online_list,
                                  state_.flags.OnlineListOpen};
  capture::ParseCaptureLine(context);
  const bool id_only = cs.CallMode == cm::kPasteIdOnly;
  cs.CallMode = cm::kPasteId;
  return id_only;
}

ClipboardCommands::PastedId ClipboardCommands::ParsePastedId(std::string text) {
  capture::CaptureState& cs = state_.capture;
  const std::string first_line = text.substr(0, text.find_first_of("\r\n"));
  bool id_only = ParsePaste(std::move(text), cm::kPasteId);
  // The log rules do not know the program's own list lines; such a line gives its ID and
  // handle in the form of the paste results.
  if (id_only && IsCapturedListLine(first_line)) {
    const std::string_view listed_handle = capture::CapturedHandle(first_line);
    cs.CurrentLine = text::FixedField(capture::CapturedId(first_line), ledger::kIdWidth) +
                     std::string(listed_handle);
    id_only = listed_handle.empty();
  }
  capture::StripLineEnds(cs.CurrentLine);
  const std::string_view line = cs.CurrentLine;
  if (id_only) return {std::string(line), ""};
  return {std::string(text::Columns(line, 1, ledger::kIdWidth)),
          WithoutLineEnds(text::ColumnsFrom(line, ledger::kIdWidth + 1))};
}

void ClipboardCommands::ImportId() {
  auto text = ClipboardText();
  if (!text) return;
  const PastedId pasted = ParsePastedId(std::move(*text));
  if (text::HasDoubleByte(FirstCharacters(pasted.id_part, ledger::kIdWidth))) {
    prompter_.Warn(messages::kHalfWidthOnly);
    return;
  }
  const std::string id(text::Trim(text::CutBytes(pasted.id_part, ledger::kIdWidth)));
  if (id.empty() || text::HasControlByte(id)) {
    prompter_.Warn(id.empty() ? kBlanksOnly : messages::kNoControlCharacters);
    return;
  }
  strip_.SetIdText(id);
  const bool with_handle = !pasted.handle.empty();
  if (with_handle) {
    strip_.SetHandleText(pasted.handle);
    strip_.SetMemoText("");
    strip_.SetGroupLabel("");
    strip_.SetDateLabel("");
  }
  // An imported ID is looked up as a capture-list line is.
  records_.LookUp({LookUpSource::CaptureList, with_handle});
}

void ClipboardCommands::ImportHandle() {
  auto text = ClipboardText();
  if (!text) return;
  capture::CaptureState& cs = state_.capture;
  ParsePaste(std::move(*text), cm::kPasteHandle);
  const std::string handle =
      WithoutLineEnds(text::CutBytes(cs.CurrentLine, ledger::kHandleWidth));
  if (handle.empty()) {
    prompter_.Warn(kBlanksOnly);
    return;
  }
  strip_.SetHandleText(handle);
  if (!strip_.IdText().empty()) strip_.FocusMemo();
}

void ClipboardCommands::PasteMemo() {
  const auto text = ClipboardText();
  if (!text) return;
  strip_.SetMemoText(WithoutLineEnds(text::CutBytes(text::Trim(*text), kMemoPasteWidth)));
}

void ClipboardCommands::CopyId() {
  clipboard_.SetTextWithLink(text::Cp932ToUtf8(strip_.IdText()), platform::kIdLinkText);
}

void ClipboardCommands::CopyHandle() { clipboard_.SetText(text::Cp932ToUtf8(strip_.HandleText())); }

void ClipboardCommands::CopyWithMailHeader() {
  clipboard_.SetText("TO:" + text::Cp932ToUtf8(strip_.IdText()) + "\r\nSUB:");
}

// The next text is typed where the field was emptied; after clearing everything, the ID.
void ClipboardCommands::Clear(int k) {
  ClearFields(strip_, k);
  switch (k) {
    case kClearAll:
    case kClearId: strip_.FocusId(); break;
    case kClearHandle: strip_.FocusHandle(); break;
    default: strip_.FocusMemo(); break;
  }
}

void ClipboardCommands::NextGroup() {
  const int group = ledger::GroupOfSymbolUtf8(text::Cp932ToUtf8(strip_.GroupLabel()));
  if (group < 0) return;
  const int next = ledger::NextGroup(group);
  strip_.SetGroupLabel(ledger::GroupSymbol(next));
  strip_.SetCurrentGroup(next);
}

}  // namespace vorn::mainwin
