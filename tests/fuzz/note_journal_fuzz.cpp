// The journal of a bulk run's notes as found at start: any bytes as the journal, over a data
// file it may or may not name. Nothing may crash, nothing may be written outside the detail
// folder, and the journal is gone afterwards unless the start says that its notes wait.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "ledger/ledger.h"
#include "ledger/note_journal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorn;
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto& dir = fuzz::ScratchFolder().Fresh();
  const std::string ledger_bytes = ledger::IdRecord::Make("ABC12345", "h", "", "0", "").ToBytes();
  fuzz::WriteFile(dir / "vorn.dat", ledger_bytes);
  // The first byte may make a journal name this data file, so that it is applied.
  std::string journal(bytes);
  if (data[0] & 1) {
    if (const auto parsed = ledger::ParseJournal(bytes)) {
      auto named = *parsed;
      named.data_size = ledger_bytes.size();
      named.data_hash = ledger::DataHash(ledger_bytes);
      journal = ledger::SerializeJournal(named);
    }
  }
  fuzz::WriteFile(dir / "vorn.dat.journal", journal);

  platform::ScriptedPrompter prompter;
  ledger::Ledger ledger(dir, "vorn.dat");
  const bool waiting = ledger.Open(prompter, platform::NoUiHooks()) == ledger::LoadResult::NotesWaiting;
  if (std::filesystem::exists(dir / "vorn.dat.journal") != waiting) std::abort();
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const auto name = e.path().filename();
    if (name != "vorn.dat" && name != "vorn" && name != "vorn.dat.lock" &&
        !(waiting && name == "vorn.dat.journal")) {
      std::abort();
    }
  }
  return 0;
}
