// The settings reader: any bytes as the settings file, read as the program reads it at
// start, then one key written and read back.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "ledger/options.h"
#include "ledger/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorn;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto& dir = fuzz::ScratchFolder().Fresh();
  fuzz::WriteFile(dir / "VORN_E.INI", bytes);
  ledger::Settings settings(dir / "VORN_E.INI");
  ledger::ReadOptions(settings);
  for (int buffer : {1, 2, 29, 49, 300}) settings.read_setting_text("System", "DataFileName", "vorn.dat", buffer);
  // The value written is the value read, whatever the file held around it.
  if (!settings.Write(ledger::SettingsBatch().Set("System", "DataFileName", "x.dat").Set("New", "K", "7"))) {
    return 0;
  }
  if (settings.read_setting_text("System", "DataFileName", "", 49) != "x.dat" ||
      settings.read_setting_int("New", "K", 0) != 7) {
    std::abort();
  }
  return 0;
}
