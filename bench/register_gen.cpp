// Writes the input of the registration benchmark into a folder: a ledger of RECORDS records
// ("vorn.dat"), capture rules that merge known IDs, and a terminal log of LINES chat lines
// ("log_LINES.log") whose IDs are mostly in the ledger and NEW_PERCENT per cent new.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "ledger/id_record.h"
#include "text/cp932.h"

namespace {

std::string Id(char lead, int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%c%07d", lead, n);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: register_gen DIR RECORDS LINES NEW_PERCENT\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const int records = std::atoi(argv[2]);
  const int lines = std::atoi(argv[3]);
  const int new_percent = std::atoi(argv[4]);
  std::filesystem::create_directories(dir);

  std::ofstream ledger(dir / "vorn.dat", std::ios::binary | std::ios::trunc);
  for (int k = 0; k < records; ++k) {
    ledger << vorn::ledger::IdRecord::Make(Id('K', k), "handle" + std::to_string(k), "memo", "0",
                                           "1996-05-01 10:00:00")
                  .ToBytes();
  }

  std::ofstream ini(dir / "VORN_E.INI", std::ios::binary | std::ios::trunc);
  ini << "[System]\r\nLogListOverWrite=0\r\nLogListHandle=-1\r\nLogListDate=-1\r\n"
         "LogListDateOpt=0\r\nLogListMemo=-1\r\nLogListMemoSave=0\r\n";

  std::mt19937 random(20261220);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> known(0, records - 1);
  const std::string handle = vorn::text::Cp932("ハンドル");
  std::ofstream log(dir / ("log_" + std::to_string(lines) + ".log"), std::ios::binary | std::ios::trunc);
  int fresh = 0;
  for (int i = 0; i < lines; ++i) {
    const std::string id = percent(random) < new_percent ? Id('N', fresh++) : Id('K', known(random));
    log << "-------- [12:034:" << id << ":" << handle << (i % 7) << "\r\n";
  }
  return 0;
}
