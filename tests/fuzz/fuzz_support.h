// What the fuzz targets share: a scratch program folder for the process, and a capture
// context over it.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "capture/capture_context.h"
#include "capture/capture_list.h"
#include "platform/scripted_prompter.h"
#include "tools/app_state.h"

namespace vorn::fuzz {

// A folder of its own for the process, emptied for every input and removed at exit.
class Scratch {
 public:
  Scratch() {
    std::string templ = (std::filesystem::temp_directory_path() / "vornfuzz-XXXXXX").string();
    if (::mkdtemp(templ.data())) path_ = templ;
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // The folder, emptied.
  const std::filesystem::path& Fresh() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(path_, ec)) std::filesystem::remove_all(e.path(), ec);
    return path_;
  }

 private:
  std::filesystem::path path_;
};

inline Scratch& ScratchFolder() {
  static Scratch scratch;
  return scratch;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The program's state over a scratch folder with a small ledger, and a context to parse in.
struct Program {
  explicit Program(const std::filesystem::path& dir, std::string_view settings = {})
      : app(Seeded(dir, settings), clock) {
    app.ledger.Open(prompter, platform::NoUiHooks());
  }

  // The folder with two records and the settings file, before the state reads them.
  static std::filesystem::path Seeded(const std::filesystem::path& dir, std::string_view settings) {
    WriteFile(dir / "vorn.dat",
              ledger::IdRecord::Make("ABC12345", "handle", "memo", "0", "1996-05-01 10:00:00").ToBytes() +
                  ledger::IdRecord::Make("QWE11111", "h2", "", "3", "    -05-01   :  :  ").ToBytes());
    if (!settings.empty()) WriteFile(dir / "VORN_E.INI", settings);
    return dir;
  }

  capture::CaptureContext Context() {
    return {app.capture, app.ledger, app.options, app.settings, prompter, platform::NoUiHooks(),
            clock,       list,       online,      online_open};
  }

  text::FixedClock clock{{2026, 12, 20, 4, 5, 6}};
  tools::AppState app;
  platform::ScriptedPrompter prompter;
  capture::VectorCaptureList list;
  capture::VectorCaptureList online;
  bool online_open = true;
};

}  // namespace vorn::fuzz
