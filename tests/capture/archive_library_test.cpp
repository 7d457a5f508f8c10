// libarchive opened only for what may be packed: text is read the same without it as with it,
// and a library that cannot be opened is the problem of each input that may be packed.
#include "capture/archive_library.h"

#include <gtest/gtest.h>

#include "support/archive_fixture.h"
#include "support/read_by_content.h"

namespace vorn::capture {
namespace {

using vorn::testing::Packing;
using vorn::testing::ReadRecorded;
using vorn::testing::Sjis;
using vorn::testing::TempDir;
using vorn::testing::WriteArchive;
using vorn::testing::WriteBytes;

constexpr char kAbsent[] = "libvorn-absent.so.13";

const ArchiveLibrary& Absent() {
  static const ArchiveLibrary none(kAbsent);
  return none;
}

// 512 bytes of text whose tar checksum field holds the sum of the others (as tar counts it,
// the field as spaces), plus `off`.
std::string TarSummedText(int off) {
  std::string block;
  while (block.size() < 512) block += "-------- [12:00:NIF00001:Taro] 0123456789\r\n";
  block.resize(512);
  block.replace(148, 8, 8, ' ');
  int sum = 0;
  for (const char c : block) sum += static_cast<unsigned char>(c);
  std::string field;
  for (int value = sum + off; field.size() < 7; value /= 8)
    field.insert(field.begin(), static_cast<char>('0' + value % 8));
  return block.replace(148, 8, field + " ") + "and the log goes on\r\n";
}

TEST(ArchiveLibrary, TextIsReadWithoutItAsWithItAndWhatMayBePackedIsToldItCannotBe) {
  TempDir dir;
  const std::string log = Sjis("-------- [12:00:NIF00001:一郎] 会議室へようこそ\r\n");
  std::string long_log;
  while (long_log.size() < 2000) long_log += log;
  struct Case {
    std::string name;
    std::string bytes;
    bool plain;  // told from its first bytes to be text, so read without the library
  };
  const std::vector<Case> cases = {
      {"a.log", long_log, true},
      {"empty.log", "", true},
      {"notes.zip", long_log, true},  // text under an archive's name, refused the same way
      {"sum-off.log", TarSummedText(1), true},
      {"sum.log", TarSummedText(0), false},
      {"pk.log", "PK00 " + log, false},
      {"cpio.log", "070707 " + log, false},
      {"lzh.log", "xx-lh5- " + log, false},
      {"mz.log", "MZ " + log, false},
  };
  for (const Case& c : cases) WriteBytes(dir / c.name, c.bytes);
  WriteArchive(dir / "logs.zip", Packing::Zip, {{"b.log", log}});
  WriteArchive(dir / "c.log.gz", Packing::Gzip, {{"data", log}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto with = ReadRecorded(dir / c.name);
    ASSERT_EQ(with.size(), 1u);
    EXPECT_EQ(with[0], c.name == "notes.zip"
                           ? "skip notes.zip: damaged archive: not in a form that can be read"
                           : "read " + c.name + ": " + c.bytes);
    if (c.plain) {
      EXPECT_EQ(ReadRecorded(dir / c.name, Absent), with);
    } else {
      EXPECT_EQ(
          ReadRecorded(dir / c.name, Absent),
          std::vector<std::string>{"skip " + c.name + ": cannot be unpacked: " + kAbsent +
                                   ": cannot open shared object file: No such file or directory"});
    }
  }
  EXPECT_EQ(ReadRecorded(dir / "logs.zip"),
            std::vector<std::string>{"read logs.zip:b.log: " + log});
  EXPECT_EQ(ReadRecorded(dir / "c.log.gz"),
            std::vector<std::string>{"read c.log.gz:c.log: " + log});
  for (const std::string name : {"logs.zip", "c.log.gz"}) {
    EXPECT_EQ(
        ReadRecorded(dir / name, Absent),
        std::vector<std::string>{"skip " + name + ": cannot be unpacked: " + kAbsent +
                                 ": cannot open shared object file: No such file or directory"});
  }
  EXPECT_EQ(Absent().functions(), nullptr);
}

}  // namespace
}  // namespace vorn::capture
