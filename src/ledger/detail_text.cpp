/*
 * Loads and saves a detail file whole, and words the messages about it. Loading gives both the
 * text with uniform line ends and the file's raw bytes; the raw bytes are what a later checked
 * save compares with the disk to notice a change by another program. The checked save does its
 * comparison and its write under one hold of the ledger's lock.
 */
#include "ledger/detail_text.h"

#include <algorithm>
#include <cerrno>

#include "ledger/file_io.h"
#include "text/byte_text.h"
#include "text/cp932.h"

namespace vorn::ledger {
// Expects bare LF line ends: a CR LF passed in would come out as CR CR LF, which is why loading
// runs ToLf first.
std::string ToCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += kCrLf;
    else out += c;
  }
  return out;
}

std::string ToLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
    } else {
      out += '\n';
      // Skips the LF of a CR LF pair so that it counts as one line end; "a\r\r\nb" still gives
      // two.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  return out;
}

DetailLoad LoadDetailText(const std::filesystem::path& path) {
  std::error_code ec;
  // A link is never followed out of the detail folder.
  const auto status = std::filesystem::symlink_status(path, ec);
  if (!std::filesystem::exists(status)) return {DetailLoadStatus::NoFile, {}, {}};
  // The status is that of a link itself, so a link fails here even when it points at a regular
  // file.
  if (!std::filesystem::is_regular_file(status)) return {DetailLoadStatus::Unreadable, {}, {}};
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return {DetailLoadStatus::Unreadable, {}, {}};
  if (size >= kDetailTextLimit) return {DetailLoadStatus::TooLarge, {}, {}};
  const auto bytes = ledger::ReadWholeFile(path);
  if (!bytes) return {DetailLoadStatus::Unreadable, {}, {}};
  // Every line, the last one too, followed by CR LF. cp932 trail bytes are never CR or LF,
  // so the bytes can be split as they are.
  std::string text = ToCrLf(ToLf(*bytes));
  // "a" gains its line end, "a\n" already has one by now, and an empty file stays an empty text.
  if (!text.empty() && !text.ends_with(kCrLf)) text += kCrLf;
  return {DetailLoadStatus::Loaded, std::move(text), bytes};
}

bool DetailTextTooLarge(std::string_view cp932_text) {
  // With the limit of 30000, a text of 29997 bytes makes a file of 29999 and passes; 29998 makes
  // 30000 and is refused.
  return cp932_text.size() + kCrLf.size() >= kDetailTextLimit;
}

// Neither takes the lock nor looks for changes by others; SaveDetailTextChecked does both before
// calling it.
DetailSaveStatus save_detail_text(const std::filesystem::path& path, std::string_view cp932_text) {
  if (DetailTextTooLarge(cp932_text)) return DetailSaveStatus::TooLarge;
  std::string bytes(cp932_text);
  bytes += kCrLf;
  return ledger::ReplaceFileAtomically(path, bytes, ledger::FileRole::Inside) ? DetailSaveStatus::Saved
                                                    : DetailSaveStatus::WriteFailed;
}

DetailSave SaveDetailTextChecked(ledger::FolderLock& lock, const std::filesystem::path& path,
                                 std::string_view cp932_text, const std::optional<std::string>& known,
                                 platform::Prompter& prompter) {
  DetailSave save;
  if (DetailTextTooLarge(cp932_text)) {
    save.status = DetailSaveStatus::TooLarge;
    return save;
  }
  // Held until the return, also while the user is being asked, so that no process honouring the
  // lock can write between the comparison and the save.
  const ledger::FolderLock::Hold hold(lock, ledger::LockMode::Exclusive);
  if (!hold) {
    // DetailSave has no field for the reason, so errno carries it to the caller.
    errno = hold.status() == ledger::LockStatus::Busy ? EWOULDBLOCK : hold.error();
    save.status = DetailSaveStatus::WriteFailed;
    return save;
  }
  std::error_code ec;
  const std::optional<std::string> now =
      std::filesystem::exists(path, ec) ? ledger::ReadWholeFile(path) : std::nullopt;
  // No file and an empty file compare as different, so a file that appeared or vanished since the
  // window read it also leads to the question.
  if (now != known) {
    switch (prompter.Message(messages::DetailFileChangedQuestion(path), platform::Icon::Question,
                             platform::Buttons::YesNoCancel)) {
      case platform::Answer::Yes:
        break;
      case platform::Answer::No:
        save.theirs = LoadDetailText(path);
        // The raw bytes, not the text with its line ends made uniform: otherwise the next save
        // could take an unchanged file for a changed one.
        save.written = save.theirs.file;
        save.status = DetailSaveStatus::TookTheirs;
        return save;
      default:
        return save;
    }
  }
  save.status = save_detail_text(path, cp932_text);
  // Must match byte for byte what save_detail_text writes, or the next save would ask about this
  // one's own change.
  if (save.status == DetailSaveStatus::Saved) save.written = std::string(cp932_text) + std::string(kCrLf);
  return save;
}

std::optional<std::string> FirstCharWithoutCp932(std::string_view utf8) {
  if (text::Utf8ToCp932(utf8)) return std::nullopt;
  while (!utf8.empty()) {
    // A sequence cut off by the end of the text is clipped to the bytes that are left.
    const size_t n = std::min(text::Utf8SequenceLength(static_cast<unsigned char>(utf8.front())), utf8.size());
    const std::string_view character = utf8.substr(0, n);
    if (!text::Utf8ToCp932(character)) return std::string(character);
    utf8.remove_prefix(n);
  }
  return std::nullopt;
}

namespace messages {

std::string DetailFileTooLarge(const std::filesystem::path& path) {
  return "サイズが大きすぎて、読み込めません。\n" + path.string() +
         " をエディタ等を使って、サイズを小さくしてください。";
}

std::string DetailFileUnreadable(const std::filesystem::path& path) {
  return "詳細データを読み込めません。\n" + path.string();
}

std::string DetailFileChangedQuestion(const std::filesystem::path& path) {
  return path.string() +
         " は、詳細ウインドウで開いた後に、ほかのプログラムで変更されています。\n"
         "入力した内容で上書きしますか？\n"
         "「いいえ」を選ぶと、変更された内容を読み込みます（入力した内容は失われます）。";
}

std::string DetailFileNotWritten(const std::filesystem::path& path, std::string_view reason) {
  return "詳細データを保存できませんでした。\n" + path.string() + " に書き込めません。\n" +
         std::string(reason) + "\n入力した内容はウインドウに残っています。";
}

std::string NoCp932Form(std::string_view character) {
  return "「" + std::string(character) +
         "」はシフトJISで表せない文字のため、使用できません。\n"
         "この文字を削除するか、別の文字に置き換えてください。";
}

// Blanks around the ID are trimmed before the test, so only an inner blank or an ID with nothing
// else gets the first message.
std::string_view NoDetailWindow(std::string_view id) {
  const std::string_view trimmed = text::Trim(id);
  if (trimmed.empty() || text::ContainsBlank(trimmed)) {
    return "空白字が含まれているＩＤデータは、詳細ウインドウを使用できません。";
  }
  return "このＩＤは詳細データのファイル名に使えない文字を含むため、詳細ウインドウを使用できません。";
}

}  // namespace messages
}  // namespace vorn::ledger
