// Writes a capture benchmark into a folder: "bench.log", a terminal log of about SIZE_MB
// megabytes that mixes every PC-VAN and NIFTY-Serve layout with noise, "plain.log", ordinary
// text without any header of 0.8 times that size, and "vorn.dat", a ledger of 30 000 records
// that knows some of the log's IDs.
//   capture_gen DIR [SIZE_MB]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ledger/id_record.h"
#include "text/cp932.h"

namespace {

using vorn::text::Cp932;

// main writes Id(0) to Id(29999) into the ledger, so a number of 30 000 or more drawn for the log
// is an ID the ledger lacks.
constexpr int kLedgerRecords = 30000;
constexpr int kIdPool = 200000;  // IDs seen in the log; the first 30 000 are in the ledger

// cp932 pieces placed at byte columns; gaps are blanks.
std::string At(std::initializer_list<std::pair<int, std::string>> pieces) {
  // Columns count from 1: a piece at column 14 needs 13 bytes before it. Column 0 would wrap round
  // to a huge size.
  std::string line;
  for (const auto& [column, bytes] : pieces) {
    // A piece whose column is already passed is appended without a gap and overwrites nothing. In
    // case 0 of Emit, the ID and " [ch" fill columns 1 to 12, so "012" at column 14 gets one blank
    // before it.
    if (line.size() < static_cast<size_t>(column - 1)) line.resize(static_cast<size_t>(column - 1), ' ');
    line += bytes;
  }
  return line;
}

// Builds an 8-byte ID, a width the columns in Emit count on. Id(7) takes prefix 7 % 5 = 2 and
// gives "HG000007". The number is part of the ID, so different k below kIdPool never collide.
std::string Id(int k) {
  static const char* kPrefixes[] = {"PC", "NF", "HG", "MX", "QZ"};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%s%06d", kPrefixes[k % 5], k);
  return buf;
}

// Appends random CRLF lines to a caller's buffer. Every choice comes from one seeded engine, so
// the bytes depend on the seed and on the order of the calls; an added or moved draw changes all
// output after it.
class Generator {
 public:
  // The texts are converted once here, so that emitting a line only copies bytes. No handle is
  // longer than 10 bytes in cp932, which fits the narrowest handle slot, the 12 columns before "]"
  // in case 8.
  explicit Generator(unsigned seed) : random_(seed) {
    for (const char* h : {"山田太郎", "ﾊﾝﾄﾞﾙ", "さくら", "みどりの風", "ﾀﾛｳ", "通りすがり",
                          "ネットの民", "Ｋｅｎ", "星の子", "ゆうき"}) {
      handles_.push_back(Cp932(h));
    }
    for (const char* w : {"こんにちは", "今日は", "ログ", "の", "掲示板", "ＲＥ：", "です。",
                          "了解", "ありがとう", "会議室", "１２３", "abc", "----", "> "}) {
      words_.push_back(Cp932(w));
    }
    kanji_ = Cp932("【漢字】");
    title_ = Cp932("★タイトル (");
    sender_ = Cp932("発信者：");
    receiver_ = Cp932("受信者：");
    room_ = Cp932("－会議室");
    count_ = Cp932("発言数 12 未読 3");
    job_ = Cp932("－ JOB番号");
    digits_ = {Cp932("１２３"), Cp932("１２"), Cp932("５")};
    search_key_ = Cp932("検索キー：");
    board_ = Cp932("#PCV/BBS　ベンチ掲示板");
    forum_ = Cp932("- MES(01) ベンチフォーラム                   -");
  }

  // A line of ordinary text.
  void EmitNoise(std::string& out) { Line(out, Noise()); }

  // One group of lines of a randomly chosen layout (or noise).
  void Emit(std::string& out) {
    // Kinds 0 to 23 are layouts and 24 to 31 fall to the default, so a quarter of the groups are
    // noise.
    const int kind = static_cast<int>(random_() % 32);
    const std::string a = Id(PickId());
    const std::string b = Id(PickId());
    // The reference stays valid because handles_ does not change after the constructor.
    const std::string& h = Handle();
    switch (kind) {
      // Two sightings share this line, one from column 1 and one from column 40. Case 1 is the
      // left half alone.
      case 0: Line(out, At({{1, a}, {9, " [ch"}, {14, "012"}, {17, ":"}, {18, h}, {31, kanji_},
                            {40, b}, {48, " [ch"}, {52, ":"}, {53, "034"}, {56, ":"}, {57, Handle()}})); break;
      case 1: Line(out, At({{1, a}, {9, " [ch"}, {14, "012"}, {17, ":"}, {18, h}, {31, kanji_}})); break;
      case 2: Line(out, At({{2, a}, {13, "96/05/12"}, {23, h}})); break;
      case 3: Line(out, board_);
              // title_ is 12 bytes in cp932, so the ID follows its "(" directly at column 13 and
              // ends just before the ")" at 21.
              Line(out, At({{1, title_}, {13, a}, {21, ")  96/05/12  12:34 "}, {40, Noise()}})); break;
      case 4: Line(out, At({{1, "#"}, {3, "0001"}, {19, "96/05/12"}, {31, "12:34:56"}}));
              Line(out, At({{1, sender_}, {9, a}, {23, h}}));
              Line(out, At({{1, receiver_}, {9, b}, {23, Handle()}})); break;
      // Id cannot produce this sender, as none of its prefixes is "MH", so it is never a ledger
      // ID.
      case 5: Line(out, At({{1, sender_}, {9, "MHSX4001"}, {23, h}}));
              Line(out, "From: someone#example.jp"); break;
      case 6: Line(out, "-------- [12:034:" + a + ":" + h); break;
      // As case 6 but with a leading blank, which moves the ID from column 18 to 19.
      case 7: Line(out, " -------- [12:034:" + a + ":" + h); break;
      case 8: Line(out, At({{1, "[01:234:"}, {9, h}, {21, "]"}})); break;
      case 9: Line(out, At({{1, "--------"}, {10, "[01:234:"}, {18, h}})); break;
      case 10: Line(out, At({{1, "123456."}, {10, "96/05/12"}, {21, "12:34:56"}, {32, a}})); break;
      case 11: Line(out, forum_);
               Line(out, At({{1, "    1/"}, {7, "00012"}, {13, a}, {23, h}}));
               Line(out, "(01)   96/05/12 12:34"); break;
      case 12: Line(out, At({{1, room_}, {9, "01"}, {13, Cp932("ベンチ会議室")}, {35, count_}}));
               Line(out, At({{1, "  1/"}, {5, "001"}, {11, a}, {21, h}}));
               Line(out, "(01)   96/05/12 12:34"); break;
      case 13: Line(out, At({{2, "012"}, {6, "CH01"}, {12, a}, {21, h}})); break;
      // The full-width digits take two bytes each, and ten blanks follow them. Three digits end at
      // column 16 and put the "(" at 27; two put it at 25 and one at 23, hence three cases.
      case 14: Line(out, At({{1, job_}, {11, digits_[0]}, {27, "(" + a + ")"}})); break;
      case 15: Line(out, At({{1, job_}, {11, digits_[1]}, {25, "(" + a + ")"}})); break;
      case 16: Line(out, At({{1, job_}, {11, digits_[2]}, {23, "(" + a + ")"}})); break;
      case 17: Line(out, At({{1, "001"}, {7, a}, {17, "05/12"}, {23, "12:34"}, {31, Noise()}}));
               Line(out, At({{7, h}, {25, search_key_}})); break;
      case 18: Line(out, At({{1, "  1"}, {5, h}, {23, a}, {32, "RE"}, {41, "96/05/12"}, {50, "12:34"}})); break;
      case 19: Line(out, At({{1, "05/12"}, {7, "1996/05"}, {15, "12:34"}, {23, a}, {37, h}})); break;
      case 20: Line(out, At({{1, "05/12"}, {9, a}, {19, h}})); break;
      case 21: Line(out, At({{1, "00001"}, {6, "[96/05/12 12:34]"}, {24, a}, {38, h}})); break;
      case 22: Line(out, At({{1, a}, {13, "96/05/12"}, {22, "12:34:56"}, {31, "xx"}})); break;
      case 23: Line(out, At({{1, "05/12 12:34:56"}, {24, "0"}, {27, a}, {37, h}, {56, "1234-5678-90"}})); break;
      default: Line(out, Noise()); break;
    }
  }

 private:
  int PickId() {
    // Most sightings are of a smaller circle of regulars.
    const bool regular = random_() % 4 != 0;
    // Three draws in four pick from the first 20 000 numbers, all in the ledger; the rest use the
    // whole pool, of which 15% is. About 79% of the picks are therefore known IDs (0.75 + 0.25 *
    // 0.15).
    return static_cast<int>(random_() % (regular ? 20000 : kIdPool));
  }
  const std::string& Handle() { return handles_[random_() % handles_.size()]; }
  std::string Noise() {
    std::string s;
    // Zero to 13 words; with zero the line is just its CRLF.
    const int n = static_cast<int>(random_() % 14);
    for (int i = 0; i < n; ++i) s += words_[random_() % words_.size()];
    return s;
  }
  static void Line(std::string& out, const std::string& line) {
    // The CRLF makes the buffer grow even for an empty line, so the block loop in main comes to an
    // end.
    out += line;
    out += "\r\n";
  }

  std::mt19937 random_;
  std::vector<std::string> handles_;
  std::vector<std::string> words_;
  std::string kanji_, title_, sender_, receiver_, room_, count_, job_, search_key_, board_, forum_;
  std::vector<std::string> digits_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: capture_gen DIR [SIZE_MB]\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  // Megabytes are decimal: 2 gives 2 000 000 bytes. Text that is no number counts as 0 and leaves
  // both logs empty.
  const long long size = (argc > 2 ? std::atoll(argv[2]) : 100) * 1000 * 1000;
  std::filesystem::create_directories(dir);

  Generator gen(20261220);
  const auto write = [&gen](const std::filesystem::path& path, long long bytes, auto emit) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string block;
    // Whole blocks of at least 1 048 576 bytes are written until the size is reached, so a file
    // runs over its target and no group is cut. 100 MB takes 96 blocks.
    for (long long written = 0; written < bytes; written += static_cast<long long>(block.size())) {
      block.clear();
      while (block.size() < (1 << 20)) (gen.*emit)(block);
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    return static_cast<bool>(out);
  };
  // Both logs draw from the same generator, so the text of plain.log also depends on how much was
  // drawn for bench.log.
  const bool log = write(dir / "bench.log", size, &Generator::Emit);
  const bool plain = write(dir / "plain.log", size * 8 / 10, &Generator::EmitNoise);

  std::ofstream data(dir / "vorn.dat", std::ios::binary | std::ios::trunc);
  for (int k = 0; k < kLedgerRecords; ++k) {
    const auto record = vorn::ledger::IdRecord::Make(Id(k), Cp932("登録名"), Cp932("ベンチ"), "0",
                                                     "1996-01-01 00:00:00");
    data << record.ToBytes();
  }
  return log && plain && data ? 0 : 1;
}
