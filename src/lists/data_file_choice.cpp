/*
 * Lists candidate data files, checks a typed name and moves the program over to another ledger
 * file. A typed name is first normalised, then refused or confirmed by the user, and only then
 * passed to SwitchDataFile; the default file skips the checks but not the question. SwitchDataFile
 * builds the new ledger on the side and replaces the shared one once loading has succeeded.
 */
#include "lists/data_file_choice.h"

#include <algorithm>

#include "ledger/data_file_name.h"
#include "ledger/detail_text.h"
#include "ledger/ledger.h"
#include "ledger/program_dir.h"
#include "ledger/settings_keys.h"
#include "text/byte_text.h"
#include "text/cp932.h"

namespace vorn::lists {
namespace {

using platform::Icon;

// Compared with >=, so 2000 records bring the notice and 1999 do not.
constexpr int kListLimit = 2000;

bool HasBlank(std::string_view utf8) {
  // The full-width blank is several bytes in UTF-8, so it is searched for as a string; UTF-8 rules
  // out a match that starts inside another character.
  return utf8.find(' ') != std::string_view::npos || utf8.find("　") != std::string_view::npos;
}

}  // namespace

namespace messages {

std::string ConfirmDataFile(std::string_view name) {
  return "以後、使用するデータファイルは " + std::string(name) + " です。\nよろしいですか？";
}

std::string OverListLimit(std::string_view name) {
  return std::string(name) + " は、登録件数が2000件を越えています。\n" +
         std::string(ledger::messages::kOverListLimitAdvice);
}

}  // namespace messages

std::vector<std::string> DataFilesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  // With an error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    if (ledger::IsSafeDataFileName(name) && entry.is_regular_file(ec)) names.push_back(std::move(name));
  }
  // Names are ordered without regard to case, and the raw comparison settles ties: "A.dat" comes
  // before "a.dat", whatever order the folder returned them in.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = text::LowerAscii(a);
    const std::string lb = text::LowerAscii(b);
    return la != lb ? la < lb : a < b;
  });
  return names;
}

std::string TypedDataFileName(std::string_view typed_utf8) {
  return text::LowerAscii(text::Trim(typed_utf8));
}

// Expects a name already in lower case, since the extension and default-name tests compare
// exactly: "A.DAT" passes only after TypedDataFileName has made it "a.dat". An empty name fails at
// the extension test.
std::optional<NameRefusal> RefusalOf(std::string_view name) {
  if (HasBlank(name)) return NameRefusal{std::string(messages::kBlankInName), Icon::Warning};
  if (!name.ends_with(".dat")) return NameRefusal{std::string(messages::kNotDatExtension), Icon::Warning};
  if (name == ledger::kDefaultDataFileName) {
    return NameRefusal{std::string(messages::kDefaultByOption), Icon::Warning};
  }
  if (const auto character = ledger::FirstCharWithoutCp932(name)) {
    return NameRefusal{ledger::messages::NoCp932Form(*character), Icon::Warning};
  }
  // A longer name would come back from the settings file cut, naming another file.
  const size_t storable = static_cast<size_t>(ledger::keys::DataFileName.buffer - 1);
  // The length is counted in cp932 bytes, the form SwitchDataFile writes, not in the UTF-8 bytes
  // of the name: a full-width kana takes two bytes there and three in UTF-8.
  if (!ledger::IsSafeDataFileName(name) || text::Cp932(name).size() > storable) {
    return NameRefusal{std::string(messages::kInvalidName), Icon::Stop};
  }
  return std::nullopt;
}

bool ChooseOtherDataFile(tools::AppState& state, std::string_view typed_utf8,
                         platform::Prompter& prompter, platform::UiHooks& ui) {
  const std::string name = TypedDataFileName(typed_utf8);
  if (const auto refusal = RefusalOf(name)) {
    prompter.Message(refusal->text, refusal->icon, platform::Buttons::Ok);
    return false;
  }
  if (!prompter.AskYesNo(messages::ConfirmDataFile(name))) return false;
  return SwitchDataFile(state, name, prompter, ui);
}

bool ChooseDefaultDataFile(tools::AppState& state, platform::Prompter& prompter,
                           platform::UiHooks& ui) {
  const std::string name(ledger::kDefaultDataFileName);
  if (!prompter.AskYesNo(messages::ConfirmDataFile(name))) return false;
  return SwitchDataFile(state, name, prompter, ui);
}

bool SwitchDataFile(tools::AppState& state, const std::string& name, platform::Prompter& prompter,
                    platform::UiHooks& ui) {
  platform::BusyScope busy(ui);
  ledger::RereadFolderNames(state.program_dir);
  ledger::Ledger chosen(state.program_dir, name);
  if (name == ledger::kDefaultDataFileName) chosen.ConvertOldFormat(prompter);
  if (chosen.LoadLedger(prompter) != ledger::LoadResult::Loaded) return false;
  // A failed write is told through the settings' failure report: the choice holds until
  // the program ends.
  state.settings.Write(ledger::keys::DataFileName, text::Cp932(name));
  chosen.CreateDetailFolder();
  // Every window reaches the ledger through the shared state, so replacing it there leaves
  // no window on the old one.
  state.ledger = std::move(chosen);
  // The count is read from the shared state because chosen has been moved from.
  if (state.ledger.RecordCount() >= kListLimit) prompter.Inform(messages::OverListLimit(name));
  return true;
}

}  // namespace vorn::lists
