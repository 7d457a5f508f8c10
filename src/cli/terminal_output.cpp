/*
 * Writes command output and remembers the first failure on standard output in g_stdout_error.
 * WriteText and FlushStandardOutput record a failure through NoteFailure, and CloseStandardOutput
 * reports it and settles the exit status, so it has to come after the last write.
 * GuardStandardDescriptors belongs before the program opens its first file.
 */
#include "cli/terminal_output.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "ledger/file_io.h"
#include "text/byte_text.h"
#include "text/cp932.h"

namespace vorn::cli {
namespace {

// The reason of the first write to standard output that failed; 0 while none has.
int g_stdout_error = 0;

void NoteFailure(std::FILE* stream) {
  // A failed stdio call may leave errno at 0, so EIO stands in; callers that clear errno first
  // keep an older error from being taken for the reason.
  if (stream == stdout && g_stdout_error == 0) g_stdout_error = errno ? errno : EIO;
}

// The encoding of the user's locale, read without changing the program's own (C) locale.
OutputEncoding LocaleEncoding() {
  const locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return OutputEncoding::kCp932;
  // Copied into a string because the text may not outlive freelocale.
  const std::string codeset = ::nl_langinfo_l(CODESET, locale);
  ::freelocale(locale);
  return codeset == "UTF-8" ? OutputEncoding::kUtf8 : OutputEncoding::kCp932;
}

}  // namespace

OutputEncoding ChosenOutputEncoding(const Invocation& cmd) {
  if (cmd.Has("--encoding")) {
    // The option outranks both --output and the terminal test; its int is the one the option table
    // made from OutputEncoding.
    return static_cast<OutputEncoding>(cmd.ChoiceValue("--encoding", 0));
  }
  const bool to_terminal = !cmd.Has("--output") && isatty(STDOUT_FILENO);
  return to_terminal ? LocaleEncoding() : OutputEncoding::kCp932;
}

std::string Encoded(std::string_view cp932, OutputEncoding encoding) {
  return encoding == OutputEncoding::kUtf8 ? text::Cp932ToUtf8(cp932) : std::string(cp932);
}

bool WriteText(std::FILE* stream, std::string_view bytes) {
  // Declared outside the if because `bytes` may view it until fwrite is done.
  std::string shown;
  if (isatty(fileno(stream)) && text::HasControlByte(bytes)) {
    shown = text::ControlsShown(bytes);
    bytes = shown;
  }
  errno = 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
  if (!written) NoteFailure(stream);
  return written;
}

void ReportFailure(std::string_view text, int error_number) {
  std::string message = "vornbook-cli: " + std::string(text);
  if (error_number != 0) message += " (" + ledger::ErrorText(error_number) + ')';
  WriteText(stderr, message + '\n');
}

bool FlushStandardOutput() {
  errno = 0;
  if (std::fflush(stdout) == 0) return true;
  NoteFailure(stdout);
  return false;
}

void GuardStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    // open takes the lowest free descriptor, which is `fd` itself when counting up from 0: with
    // only 1 closed, the open for 1 returns 1.
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // /dev/null opened for reading takes writes with EBADF; for standard input, the other way.
    const int taken = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    if (taken >= 0 && taken != fd) ::close(taken);
  }
}

int CloseStandardOutput(int status) {
  FlushStandardOutput();
  // Catches a failed write that bypassed WriteText; its errno is no longer known, hence EIO.
  if (std::ferror(stdout) && g_stdout_error == 0) g_stdout_error = EIO;
  if (std::fclose(stdout) != 0) NoteFailure(stdout);
  if (g_stdout_error == 0) return status;
  const std::string message =
      "vornbook-cli: write error: " +
      std::string(std::strerror(g_stdout_error)) + '\n';
  [[maybe_unused]] const ssize_t n = ::write(2, message.data(), message.size());
  // Only success is turned into 1; a status of 2 stays 2.
  return status == 0 ? 1 : status;
}

}  // namespace vorn::cli
