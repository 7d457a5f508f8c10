// The data-file loader and the old-format conversion: any bytes as "vorn.dat" (which is
// converted when it looks old) or as another data file, then the operations over what was
// loaded. Nothing may crash, and a ledger that loaded is rewritten as whole records.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "ledger/file_io.h"
#include "ledger/ledger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorn;
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const bool default_name = data[0] & 1;
  const std::string name = default_name ? "vorn.dat" : "other.dat";
  const auto& dir = fuzz::ScratchFolder().Fresh();
  fuzz::WriteFile(dir / name, bytes);

  platform::ScriptedPrompter prompter;
  ledger::Ledger ledger(dir, name);
  if (ledger.Open(prompter, platform::NoUiHooks()) != ledger::LoadResult::Loaded) return 0;
  for (int k = 1; k <= ledger.RecordCount(); ++k) {
    const auto& record = ledger.Record(k);
    if (ledger.FindById(record.Id()) > k) std::abort();  // the index finds the first of an ID
    ledger.DetailFilePath(record.Id());
  }
  ledger::NoteFailures failures;
  if (ledger.RecordCount() > 0 && ledger.RewriteAll({}, failures)) {
    const auto rewritten = ledger::ReadWholeFile(dir / name).value_or("");
    if (rewritten.size() != static_cast<size_t>(ledger.RecordCount()) * ledger::kRecordSize) std::abort();
  }
  return 0;
}
