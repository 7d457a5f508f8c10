/*
 * Runs programs as child processes and gives the tests temporary folders, raw file bytes and cp932
 * conversions. A run sends the child's output to files in its own TempDir, waits for the child to
 * end, and only then reads the files back. Because files take the output instead of pipes, a child
 * that prints a lot cannot block while the parent waits. The folder goes away when the run
 * returns, so the result holds copies of the bytes.
 */
#include "support/test_support.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "text/cp932.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

namespace vorn::testing {

TempDir::TempDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "vorntest-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, which then
  // holds the real path.
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken away the owner's rights on the folder, which would stop the removal. The
  // error codes keep the destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {

std::string Drain(int fd) {
  std::string bytes;
  char buffer[65536];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return bytes;
}

}  // namespace

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const RunStreams& streams) {
  TempDir capture;
  const auto out_path = capture / "out";
  const auto err_path = capture / "err";
  const pid_t pid = ::fork();
  if (pid == 0) {
    const auto& out_target = streams.output.empty() ? out_path : streams.output;
    const int out = ::open(out_target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (streams.output_closed) ::close(1);
    if (!streams.input.empty()) ::dup2(::open(streams.input.c_str(), O_RDONLY), 0);
    // A run without --dir keeps its files in a folder of its own, never the tester's.
    ::setenv("XDG_DATA_HOME", (capture / "data").c_str(), 1);
    // execvp wants writable, null-terminated argument pointers with the program name first, hence
    // the copies.
    std::vector<std::string> copies = args;
    copies.insert(copies.begin(), program);
    std::vector<char*> argv;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  RunResult result;
  // A child ended by a signal gives -1; a program that could not be started gives 127.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // With `streams.output` set this file does not exist: the open gives -1, the first read fails
  // and `out` stays empty.
  result.out = Drain(::open(out_path.c_str(), O_RDONLY));
  result.err = Drain(::open(err_path.c_str(), O_RDONLY));
  return result;
}

RunResult RunCli(const std::vector<std::string>& args, const RunStreams& streams) {
  return RunProgram(VORN_CLI_PATH, args, streams);
}

std::filesystem::path FullDevice(const TempDir& dir) {
  const auto node = dir / "full";
  if (::geteuid() != 0 || ::mknod(node.c_str(), S_IFCHR | 0600, ::makedev(1, 7)) != 0) return {};
  return node;
}

std::string Sjis(std::string_view utf8) { return text::Cp932(utf8); }
std::string Utf8(std::string_view cp932) { return text::Cp932ToUtf8(cp932); }

}  // namespace vorn::testing
