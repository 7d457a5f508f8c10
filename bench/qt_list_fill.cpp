// Times the list window's fill over a full ledger of 32 767 records: every record sorted and
// unsorted, a group of 1999 and a search with 1999 hits. Each figure is the work from the
// request to the grid's visible cells rendered once with its new rows (the real window, offscreen), the
// fastest and the slowest of five runs.
//   qt_list_fill
#include <QApplication>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <vector>

#include "ledger/id_record.h"
#include "lists/data_list.h"
#include "lists/data_list_window.h"
#include "lists/keyword_search.h"
#include "platform/qt_resources.h"
#include "platform/scripted_prompter.h"
#include "tools/app_state.h"

namespace {

using namespace vorn;

constexpr int kRecords = ledger::kMaxRecords;
constexpr int kGroupMembers = 1999;
constexpr int kHits = 1999;

// IDs of random first letters; every 16th record up to 1999 is in group 5 and every 16th
// (shifted by 8) has "HIT" in its handle.
std::string LedgerBytes() {
  std::mt19937 random(7);
  const std::string first = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string bytes;
  int members = 0;
  int hits = 0;
  for (int k = 1; k <= kRecords; ++k) {
    std::string id(1, first[random() % first.size()]);
    id += std::to_string(1000000 + k).substr(1);
    const bool member = k % 16 == 1 && members < kGroupMembers;
    const bool hit = k % 16 == 9 && hits < kHits;
    members += member;
    hits += hit;
    const std::string group = member ? "5" : std::to_string(k % 5);
    bytes += ledger::IdRecord::Make(id, hit ? "HIT name" : "name", "memo", group,
                                    "1996-05-03 09:05:00")
                 .ToBytes();
  }
  return bytes;
}

void Report(const char* what, const std::function<void()>& request, QTableView& grid) {
  std::vector<double> ms;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    request();
    grid.viewport()->grab();  // renders the visible cells once
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%-34s %5.1f ms fastest  %5.1f ms slowest  (%d rows)\n", what, ms.front(), ms.back(),
              grid.model()->rowCount());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::InitResources();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vornbook-list-fill";
  std::filesystem::create_directories(dir);
  {
    std::FILE* out = std::fopen((dir / "vorn.dat").c_str(), "wb");
    const std::string bytes = LedgerBytes();
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  text::SystemClock clock;
  tools::AppState state(dir, clock);
  platform::ScriptedPrompter prompter;
  if (state.ledger.Open(prompter, platform::NoUiHooks()) != ledger::LoadResult::Loaded) return 1;
  platform::MemoryClipboard clipboard;
  platform::FixedDesktopWindows desktop;
  const lists::DataListEnv env{state, prompter, platform::NoUiHooks(), clipboard, desktop};

  lists::DataListWindow window(env, {});
  window.Open();
  window.resize(1000, 700);
  // The window's own rules over its grid; the keyword dialog's count stands in for its widget.
  lists::DataListHooks hooks;
  hooks.open_keyword_search = [&] {
    prompter.Queue(platform::Answer::Ok);
    lists::ConfirmKeywordSearch(state, 1, "HIT", prompter, platform::NoUiHooks());
  };
  lists::DataList rules(env, window, hooks);
  rules.Open();

  Report("all, sorted", [&] { prompter.Queue(platform::Answer::Yes); rules.list_all(); }, window.grid());
  Report("all, registration order", [&] { prompter.Queue(platform::Answer::No); rules.list_all(); }, window.grid());
  Report("group of 1999", [&] { rules.list_group(5); }, window.grid());
  Report("search with 1999 hits", [&] { rules.run_list_command(0); }, window.grid());
  std::filesystem::remove_all(dir);
  return 0;
}
