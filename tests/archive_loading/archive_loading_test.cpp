// A program linked as vornbook-cli is (the core, no libarchive) loads libarchive only when an
// input may be packed: a run over plain logs never pays for it and the libraries it pulls in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/read_by_content.h"
#include "support/test_support.h"

namespace vorn::capture {
namespace {

using vorn::testing::ReadBytes;
using vorn::testing::ReadRecorded;
using vorn::testing::Sjis;
using vorn::testing::TempDir;
using vorn::testing::WriteBytes;

bool Loaded(const std::string& library) {
  return ReadBytes("/proc/self/maps").find("/" + library) != std::string::npos;
}

TEST(ArchiveLoading, APlainLogLeavesLibarchiveUnloadedAndAGzipLoadsIt) {
  TempDir dir;
  std::string log;
  while (log.size() < 100000)
    log += Sjis("-------- [12:00:NIF00001:一郎] 会議室へようこそ 0123456789\r\n");
  WriteBytes(dir / "a.log", log);
  ASSERT_FALSE(Loaded("libarchive.so.13"));

  EXPECT_EQ(ReadRecorded(dir / "a.log"), std::vector<std::string>{"read a.log: " + log});
  EXPECT_FALSE(Loaded("libarchive.so.13"));
  EXPECT_FALSE(Loaded("libxml2.so.2"));

  const std::string gzip =
      "gzip -nc '" + (dir / "a.log").string() + "' >'" + (dir / "a.log.gz").string() + "'";
  ASSERT_EQ(std::system(gzip.c_str()), 0);
  EXPECT_EQ(ReadRecorded(dir / "a.log.gz"),
            std::vector<std::string>{"read a.log.gz:a.log: " + log});
  EXPECT_TRUE(Loaded("libarchive.so.13"));
}

}  // namespace
}  // namespace vorn::capture
