// The detail text of an ID: a cp932 text file of its own, lines ended by CR LF, read and
// written whole. The window shows it; these functions own the file rules.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/folder_lock.h"
#include "platform/prompter.h"

namespace vorn::ledger {

// A detail file of this many bytes or more is neither read nor written.
inline constexpr std::uintmax_t kDetailTextLimit = 30000;

inline constexpr std::string_view kCrLf = "\r\n";

enum class DetailLoadStatus { NoFile, Loaded, TooLarge, Unreadable };

struct DetailLoad {
  DetailLoadStatus status = DetailLoadStatus::NoFile;
  std::string text;  // cp932; every line followed by CR LF
  std::optional<std::string> file;  // the file's bytes as read (nothing: no file)
};

// Reads the detail file line by line (a line ends at CR LF, LF or CR; the last one may lack
// its end) and gives every line followed by CR LF. A missing file is NoFile; one of
// kDetailTextLimit bytes or more is TooLarge and nothing is read; one that exists but cannot
// be read is Unreadable, so that no caller mistakes it for an empty text and overwrites it;
// so is a symbolic link, which is never followed out of the folder.
DetailLoad LoadDetailText(const std::filesystem::path& path);

// True when saving the text would make a file of kDetailTextLimit bytes or more. The text
// (cp932, CR LF line ends) is counted in bytes together with the CR LF that saving adds, so
// every file that is saved can be read again.
bool DetailTextTooLarge(std::string_view cp932_text);

enum class DetailSaveStatus { Saved, TooLarge, WriteFailed, TookTheirs, NotSaved };

// Writes the text followed by one CR LF over the detail file: a temporary file in the same
// folder, flushed and renamed over the old one, so a crash leaves the old text or the new
// one, never half of it. Nothing is written when the text is too large, nor through a
// symbolic link.
DetailSaveStatus save_detail_text(const std::filesystem::path& path, std::string_view cp932_text);

// A save from a window that read the file as `known` (nothing: there was none), under the
// exclusive lock of the ledger. When another process changed the file meanwhile, the user is
// asked: Yes keeps the window's text (written over theirs), No takes theirs (nothing written;
// `theirs` holds it, loaded as LoadDetailText loads), Cancel saves nothing. `written` is what
// the file holds afterwards, for the next save to compare with.
struct DetailSave {
  DetailSaveStatus status = DetailSaveStatus::NotSaved;
  DetailLoad theirs;
  std::optional<std::string> written;
};
DetailSave SaveDetailTextChecked(ledger::FolderLock& lock, const std::filesystem::path& path,
                                 std::string_view cp932_text, const std::optional<std::string>& known,
                                 platform::Prompter& prompter);

// Line ends of a text shown in a widget ("\n") made into CR LF, and back (CR LF, LF and a
// lone CR all become "\n").
std::string ToCrLf(std::string_view text);
std::string ToLf(std::string_view text);

// The first character of a UTF-8 text that has no cp932 form, or nothing when every
// character has one.
std::optional<std::string> FirstCharWithoutCp932(std::string_view utf8);

// The messages of the detail text (UTF-8).
namespace messages {
std::string DetailFileTooLarge(const std::filesystem::path& path);
inline constexpr std::string_view kDetailTextTooLarge = "サイズが大きすぎます。";
std::string DetailFileUnreadable(const std::filesystem::path& path);
std::string DetailFileNotWritten(const std::filesystem::path& path, std::string_view reason);
// The question of a save whose file another process changed since the window read it.
std::string DetailFileChangedQuestion(const std::filesystem::path& path);
// A typed or pasted character that the cp932 files cannot hold.
std::string NoCp932Form(std::string_view character);
// Why the detail window refuses an ID (cp932) that gets no detail file: a blank in it, or a
// character that cannot stand in a file name inside the detail folder.
std::string_view NoDetailWindow(std::string_view id);
}  // namespace messages

}  // namespace vorn::ledger
