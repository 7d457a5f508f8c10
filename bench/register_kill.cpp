// Kills `vornbook-cli register` at random moments of a registration that moves old handles
// to the detail files, starts the program again (which finishes or discards what the kill
// left), and checks that the folder then holds either the old ledger with none of the notes
// or the new ledger with all of them. Prints the rounds, how they ended and the number of
// inconsistent outcomes.
//   register_kill CLI WORK_DIR [ROUNDS]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ledger/id_record.h"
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

Snapshot Take(const fs::path& dir) {
  Snapshot files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    files[fs::relative(e.path(), dir).string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return files;
}

pid_t Spawn(const std::string& cli, const std::vector<std::string>& args) {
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
  const Snapshot before = Take(base);

  fs::copy(base, run, fs::copy_options::recursive);
  const auto start = std::chrono::steady_clock::now();
  Wait(Spawn(cli, {"--dir", run.string(), "register", log.string()}));
  const auto clean = std::chrono::steady_clock::now() - start;
  const Snapshot after = Take(run);
  if (after == before) {
    std::fprintf(stderr, "the registration changed nothing\n");
    return 1;
  }

  std::mt19937 random(20261220);
  std::uniform_int_distribution<long> moment(0, std::chrono::duration_cast<std::chrono::microseconds>(clean).count() * 6 / 5);
  int killed = 0;
  int old_state = 0;
  int new_state = 0;
  int inconsistent = 0;
  for (int r = 0; r < rounds; ++r) {
    fs::remove_all(run);
    fs::copy(base, run, fs::copy_options::recursive);
    const pid_t pid = Spawn(cli, {"--dir", run.string(), "register", log.string()});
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
      std::fprintf(stderr, "round %d: inconsistent\n", r + 1);
    }
  }
  std::printf("rounds %d (killed %d, finished %d): old ledger without the notes %d, "
              "new ledger with all notes %d, inconsistent %d (clean run %.0f ms, %zu files)\n",
              rounds, killed, rounds - killed, old_state, new_state, inconsistent,
              std::chrono::duration<double, std::milli>(clean).count(), after.size());
  return inconsistent == 0 ? 0 : 1;
}
