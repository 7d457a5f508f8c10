// The export forms for spreadsheets and scripts, read back as those tools read them: the table
// by Python's csv module in strict mode and by LibreOffice (when installed), the JSON Lines by
// Python's json module.
#include <gtest/gtest.h>

#include <unistd.h>

#include "../ledger/ledger_test_support.h"
#include "support/test_support.h"

namespace vorn {
namespace {

using ledger::Rec;
using testing::ReadBytes;
using testing::RunCli;
using testing::RunProgram;
using testing::TempDir;
using testing::WriteBytes;

// Each row of the table as a JSON list, one a line.
constexpr const char* kReadTable = R"(
import csv, json, sys
raw = open(sys.argv[1], 'rb').read()
assert raw.startswith(b'\xef\xbb\xbf'), 'no byte-order mark'
assert raw.count(b'\n') == raw.count(b'\r\n'), 'a line end that is not CR LF'
with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:
    for row in csv.reader(f, strict=True):
        print(json.dumps(row, ensure_ascii=False))
)";

// Each line of the JSON Lines file parsed and written again with sorted keys.
constexpr const char* kReadJson = R"(
import json, sys
for line in open(sys.argv[1], encoding='utf-8'):
    print(json.dumps(json.loads(line), ensure_ascii=False, sort_keys=True))
)";

class ExportFormats : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(dir_ / "vorn.dat", ledger::Bytes({Rec("ABC12345", "Bob \"B\" Smith", "a, b", "2"),
                                                 Rec("0012", "=1+1", "行1\t\"x\"\\", "0"),
                                                 Rec("NODATE", "", "", "", "")}));
  }
  // The export written to a file, and that file read back by the script.
  std::string ReadBack(const std::string& format, const char* script) {
    const auto file = dir_ / ("export." + format);
    const auto exported = RunCli({"--dir", dir_.path().string(), "export", "--format", format,
                                  "--output", file.string()});
    EXPECT_EQ(exported.exit_code, 0) << exported.err;
    const auto read = RunProgram("python3", {"-c", script, file.string()});
    EXPECT_EQ(read.exit_code, 0) << read.err;
    return read.out;
  }
  TempDir dir_;
};

TEST_F(ExportFormats, TheTableReadsBackFieldForField) {
  EXPECT_EQ(ReadBack("table", kReadTable),
            R"(["number", "group", "mark", "id", "handle", "memo", "date"])" "\n"
            R"(["=\"0001\"", "2", "★", "=\"ABC12345\"", "Bob \"B\" Smith", "a, b", "1996-05-03 09:05:00"])" "\n"
            R"(["=\"0002\"", "0", "", "=\"0012\"", "'=1+1", "行1\t\"x\"\\", "1996-05-03 09:05:00"])" "\n"
            R"(["=\"0003\"", "", "", "=\"NODATE\"", "", "", ""])" "\n");
}

TEST_F(ExportFormats, TheJsonLinesReadBackFieldForField) {
  EXPECT_EQ(ReadBack("json", kReadJson),
            R"({"date": "1996-05-03 09:05:00", "group": 2, "handle": "Bob \"B\" Smith", "id": "ABC12345", "mark": "★", "memo": "a, b", "number": 1})" "\n"
            R"({"date": "1996-05-03 09:05:00", "group": 0, "handle": "=1+1", "id": "0012", "mark": "", "memo": "行1\t\"x\"\\", "number": 2})" "\n"
            R"({"date": null, "group": null, "handle": "", "id": "NODATE", "mark": "", "memo": "", "number": 3})" "\n");
}

// A spreadsheet keeps the number and the ID as text and runs no formula of a handle. (The
// headless import needs the character set named; it does not look for the byte-order mark.)
TEST_F(ExportFormats, LibreOfficeOpensTheTableAsItStands) {
  if (::access("/usr/bin/soffice", X_OK) != 0) GTEST_SKIP() << "LibreOffice is not installed";
  const auto table = dir_ / "export.csv";
  ASSERT_EQ(RunCli({"--dir", dir_.path().string(), "export", "--format=table", "--output",
                    table.string()}).exit_code, 0);
  const auto out = dir_ / "out";
  // Saved again as a UTF-8 CSV with every text field quoted: what the sheet holds.
  const auto converted = RunProgram(
      "soffice", {"-env:UserInstallation=file://" + (dir_ / "profile").string(), "--headless",
                  "--infilter=CSV:44,34,76,1", "--convert-to",
                  "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true",
                  "--outdir", out.string(), table.string()});
  ASSERT_EQ(converted.exit_code, 0) << converted.err;
  const std::string sheet = ReadBytes(out / "export.csv");
  EXPECT_NE(sheet.find(R"("0001",2,"★","ABC12345","Bob ""B"" Smith","a, b")"), std::string::npos)
      << sheet;
  EXPECT_NE(sheet.find(R"("0002",0,,"0012","'=1+1")"), std::string::npos) << sheet;
}

}  // namespace
}  // namespace vorn
