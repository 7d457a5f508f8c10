// Helpers shared by the tests: temporary program folders, file bytes, cp932 fixtures.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::testing {

// A fresh empty folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

// The result of running a program to its end.
struct RunResult {
  int exit_code = -1;
  std::string out;  // standard output, as bytes
  std::string err;  // standard error
};

// Where a run's standard streams go besides the defaults (standard input inherited, standard
// output and error captured).
struct RunStreams {
  std::filesystem::path input{};   // read as standard input
  std::filesystem::path output{};  // standard output written there, not captured
  bool output_closed = false;    // started with descriptor 1 closed
};

// Runs vornbook-cli with the arguments (no shell involved), its user data folder in a
// temporary folder.
RunResult RunCli(const std::vector<std::string>& args, const RunStreams& streams = {});
// The same for any program.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const RunStreams& streams = {});

// A private device node in `dir` that acts as /dev/full (every write fails with ENOSPC), made
// with mknod; empty when the tests do not run as root, which alone may make one.
std::filesystem::path FullDevice(const TempDir& dir);

// A fixture line written in UTF-8 in the test, as the cp932 bytes a log holds.
std::string Sjis(std::string_view utf8);
// cp932 bytes shown as UTF-8, for readable assertions.
std::string Utf8(std::string_view cp932);

}  // namespace vorn::testing
