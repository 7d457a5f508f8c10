// The rules of the data-file dialog: the files it lists, the checks of a typed name, and the
// switch of the ledger to the chosen file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prompter.h"
#include "platform/ui_hooks.h"
#include "tools/app_state.h"

namespace vorn::lists {

// The data files of the folder (UTF-8 names as they are on disk): regular files whose names
// are safe data file names, ".dat" matched without regard to ASCII case, sorted.
std::vector<std::string> DataFilesIn(const std::filesystem::path& dir);

// A typed name as it is checked and stored: half-width blanks removed at both ends, ASCII
// letters in lower case.
std::string TypedDataFileName(std::string_view typed_utf8);

struct NameRefusal {
  std::string text;
  platform::Icon icon;
};

// Why a name from TypedDataFileName cannot be chosen, or nothing when it can. The tests run
// in this order: blanks, the extension, the default name (chosen by its option button), then
// whatever would leave the program folder, cannot be a file name, or cannot be stored in the
// settings file whole.
std::optional<NameRefusal> RefusalOf(std::string_view name);

// "OK" with "別ファイルを使用する。": the checks, the question, the switch. True when the
// dialog closes; on false the dialog stays open and the ledger is the one it was.
bool ChooseOtherDataFile(tools::AppState& state, std::string_view typed_utf8,
                         platform::Prompter& prompter, platform::UiHooks& ui);
// "OK" with "VORN.DAT を使用する。".
bool ChooseDefaultDataFile(tools::AppState& state, platform::Prompter& prompter,
                           platform::UiHooks& ui);

// Loads the named file (UTF-8) as the new ledger; the old-format conversion runs first for the
// default file. Only when the file has loaded is DataFileName written and the ledger replaced,
// so a file that cannot be created or read, or one over the record limit, leaves the current
// ledger and DataFileName as they were (false).
bool SwitchDataFile(tools::AppState& state, const std::string& name, platform::Prompter& prompter,
                    platform::UiHooks& ui);

namespace messages {
inline constexpr std::string_view kBlankInName = "ファイル名に空白字は使用できません。";
inline constexpr std::string_view kNotDatExtension = "拡張子は、「.dat」にしてください。";
inline constexpr std::string_view kDefaultByOption =
    "「vorn.dat」は、オプションボタンで指定してください。";
inline constexpr std::string_view kInvalidName =
    "ファイル名が不正です。\n有効なファイル名に変えてください。";
std::string ConfirmDataFile(std::string_view name);
std::string OverListLimit(std::string_view name);
}  // namespace messages

}  // namespace vorn::lists
