// Kills `vornbook-cli register` at random moments of a registration that moves old handles
// to the detail files, starts the program again (which finishes or discards what the kill
// left), and checks that the folder then holds either the old ledger with none of the notes
// or the new ledger with all of them. Then the same for a deletion, a text export and an
// old-format conversion. After every next start no working or temporary file may be left.
// Prints the rounds of each kind, how they ended and the number of inconsistent outcomes.
//   register_kill CLI WORK_DIR [ROUNDS]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ledger/file_io.h"
#include "ledger/id_record.h"
#include "ledger/ledger.h"
#include "platform/scripted_prompter.h"
#include "text/cp932.h"

namespace fs = std::filesystem;

namespace {

using Snapshot = std::map<std::string, std::string>;  // relative path -> bytes

std::string Id(char lead, int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%c%07d", lead, n);
  return buf;
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A ledger of 3000 records, a third of them with a detail file, rules that move a changed
// handle to the detail file, and a log of 3000 lines of known IDs with new handles.
void MakeBase(const fs::path& base, const fs::path& log) {
  fs::create_directories(base / "vorn");
  std::string ledger;
  for (int k = 0; k < 3000; ++k) {
    ledger += vorn::ledger::IdRecord::Make(Id('K', k), "handle" + std::to_string(k), "memo", "0",
                                           "1996-05-01 10:00:00")
                  .ToBytes();
    if (k % 3 == 0) Write(base / "vorn" / (Id('K', k) + ".TXT"), "earlier note\r\n");
  }
  Write(base / "vorn.dat", ledger);
  Write(base / "VORN_E.INI",
        "[System]\r\nLogListOverWrite=0\r\nLogListHandle=-1\r\nLogListHanOpt=0\r\n");
  std::string lines;
  for (int i = 0; i < 3000; ++i) {
    lines += "-------- [12:034:" + Id('K', (i * 7) % 3000) + ":" + vorn::text::Cp932("ハンドル") +
             std::to_string(i) + "\r\n";
  }
  Write(log, lines);
}

// The lock file is left out: its generation count differs with how far a run got.
Snapshot Take(const fs::path& dir) {
  Snapshot files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file() || e.path().filename() == "vorn.dat.lock") continue;
    std::ifstream in(e.path(), std::ios::binary);
    files[fs::relative(e.path(), dir).string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return files;
}

pid_t Spawn(const std::string& cli, const std::vector<std::string>& args) {
  std::fflush(nullptr);  // a child must not print what the parent still buffers
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    std::vector<char*> argv{const_cast<char*>(cli.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(cli.c_str(), argv.data());
    ::_exit(127);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

// A working or temporary file of the program that a next start should have removed.
bool IsLeftover(const fs::path& name) {
  const std::string text = name.filename().string();
  return vorn::ledger::TempFileTarget(text) || text == "VORN.$A$" || text == "VORN.$B$" ||
         text.starts_with("VORN.BAK.");
}

int CountLeftovers(const fs::path& dir) {
  int found = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir)) found += IsLeftover(e.path()) ? 1 : 0;
  return found;
}

// The same ledger in the old 55-byte format, for the conversion rounds.
void MakeOldBase(const fs::path& base) {
  fs::create_directories(base);
  std::string old;
  for (int k = 0; k < 3000; ++k) {
    old += vorn::ledger::IdRecord::Make(Id('K', k), "handle" + std::to_string(k), "memo", "0", "")
               .ToBytes()
               .substr(0, 55);
  }
  Write(base / "vorn.dat", old);
}

// Deletes record 1500 (it has a detail file, which is kept) as the main window does.
pid_t SpawnDeletion(const fs::path& run) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    vorn::platform::ScriptedPrompter prompter;
    prompter.QueueAnswers({vorn::platform::Answer::No});
    vorn::ledger::Ledger ledger(run, "vorn.dat");
    ledger.Open(prompter, vorn::platform::NoUiHooks());
    ::_exit(ledger.DeleteRecord(1500, prompter, vorn::platform::NoUiHooks()) ? 0 : 1);
  }
  return pid;
}

struct Kind {
  const char* name;
  fs::path base;
  std::function<pid_t(const fs::path& run)> start;
};

// Rounds of one kind; false when an outcome was inconsistent or a leftover stayed.
bool KillRounds(const std::string& cli, const Kind& kind, const fs::path& run, int rounds) {
  fs::remove_all(run);
  fs::copy(kind.base, run, fs::copy_options::recursive);
  const Snapshot before = Take(run);
  const auto start = std::chrono::steady_clock::now();
  Wait(kind.start(run));
  const auto clean = std::chrono::steady_clock::now() - start;
  Wait(Spawn(cli, {"--dir", run.string(), "count"}));
  const Snapshot after = Take(run);

  std::mt19937 random(20261220);
  std::uniform_int_distribution<long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(clean).count() * 6 / 5);
  int killed = 0, old_state = 0, new_state = 0, inconsistent = 0, leftovers = 0;
  for (int r = 0; r < rounds; ++r) {
    fs::remove_all(run);
    fs::copy(kind.base, run, fs::copy_options::recursive);
    const pid_t pid = kind.start(run);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(pid, SIGKILL);
    if (WIFSIGNALED(Wait(pid))) ++killed;
    Wait(Spawn(cli, {"--dir", run.string(), "count"}));  // the next start
    const Snapshot now = Take(run);
    if (now == before) {
      ++old_state;
    } else if (now == after) {
      ++new_state;
    } else {
      ++inconsistent;
      std::fprintf(stderr, "%s round %d: inconsistent\n", kind.name, r + 1);
    }
    if (const int left = CountLeftovers(run); left > 0) {
      leftovers += left;
      std::fprintf(stderr, "%s round %d: %d leftover files\n", kind.name, r + 1, left);
    }
  }
  std::printf("%s: rounds %d (killed %d, finished %d): as before %d, as after %d, inconsistent %d, "
              "leftovers %d (clean run %.0f ms, %zu files)\n",
              kind.name, rounds, killed, rounds - killed, old_state, new_state, inconsistent,
              leftovers, std::chrono::duration<double, std::milli>(clean).count(), after.size());
  return inconsistent == 0 && leftovers == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: register_kill CLI WORK_DIR [ROUNDS]\n");
    return 2;
  }
  const std::string cli = argv[1];
  const fs::path work = argv[2];
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 200;
  const fs::path base = work / "base";
  const fs::path run = work / "run";
  const fs::path log = work / "today.log";
  fs::remove_all(work);
  MakeBase(base, log);
  const fs::path old_base = work / "old_base";
  MakeOldBase(old_base);
  const auto cli_run = [&cli](std::vector<std::string> args) {
    return [&cli, args](const fs::path& dir) {
      std::vector<std::string> all = {"--dir", dir.string()};
      all.insert(all.end(), args.begin(), args.end());
      for (auto& a : all) {
        if (a == "@OUT@") a = (dir / "out.txt").string();
      }
      return Spawn(cli, all);
    };
  };
  const std::vector<Kind> kinds = {
      {"register", base, cli_run({"register", log.string()})},
      {"delete", base, SpawnDeletion},
      {"export", base, cli_run({"export", "--output", "@OUT@"})},
      {"conversion", old_base, cli_run({"count"})},
  };
  bool sound = true;
  for (const Kind& kind : kinds) sound = KillRounds(cli, kind, run, rounds) && sound;
  return sound ? 0 : 1;
}
