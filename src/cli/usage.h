// The usage of vornbook-cli as data: every command with its options, operands, examples and
// the function that runs it. Dispatch, the option parser, --help, the manual page and the
// bash completion are all made from this table, so a command or an option is added by adding
// its entry here (docs/architecture.md says how).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn::cli {

inline constexpr std::string_view kProgramName = "vornbook-cli";
inline constexpr std::string_view kSummary =
    "The ledger and the capture engine of Vornbook without a window, for scripts. The result of "
    "a command goes to standard output; every other message goes to standard error, and a "
    "question is answered as the command's options say.";

struct Invocation;
// Runs a command whose arguments the parser has checked; returns the exit status.
using CommandRun = int (*)(const Invocation&);

// What follows an option (or stands as an operand): nothing, one word of a fixed set, a file,
// a folder, free text, or the name of a command.
enum class ValueKind { kNone, kChoice, kFile, kFolder, kText, kCommand };

// A word an option takes and the value the command reads for it (a mode, an enum).
struct Choice {
  std::string_view word{};
  int value = 0;
};

struct OptionUsage {
  std::string_view name{};  // "--mode"
  ValueKind kind = ValueKind::kNone;
  std::string_view placeholder{};  // shown for a file, folder or text value: "FILE", "DIR"
  std::vector<Choice> choices{};
  std::string_view text{};  // one sentence or more, unwrapped
  char short_name = 0;      // 'h' for -h; most options have none
};

struct OperandUsage {
  std::string_view placeholder{};  // "FILE"
  ValueKind kind = ValueKind::kFile;
  bool optional = false;  // may be left out
  bool repeats = false;   // may be given more than once
};

struct ExampleUsage {
  std::string_view text{};          // what the example does
  std::string_view command_line{};  // as typed, starting with "vornbook-cli"
};

struct CommandUsage {
  std::string_view name{};  // one or more words: "count", "link get"
  std::vector<OptionUsage> options{};
  std::vector<OperandUsage> operands{};
  std::string_view text{};         // what the command does, unwrapped
  std::string_view exit_status{};  // what differs from the common exit statuses, if anything
  std::vector<ExampleUsage> examples{};
  CommandRun run = nullptr;
  bool uses_folder = true;  // false: runs without looking at --dir (help)
};

struct ExitStatusUsage {
  int status{};
  std::string_view text{};
};

// The commands in the order the help lists them.
const std::vector<CommandUsage>& Commands();
// The options that may stand before any command (--dir).
const std::vector<OptionUsage>& GlobalOptions();
// The options that stand alone, without a command (--help, --version).
const std::vector<OptionUsage>& StandaloneOptions();
// The option every command takes besides its own: --help.
const OptionUsage& HelpOption();
// The exit statuses every command shares.
const std::vector<ExitStatusUsage>& ExitStatuses();

// "vornbook-cli 3.3".
std::string VersionText();
// The word shown for an option's value: the choices joined by "|", or the placeholder.
std::string ValueText(const OptionUsage& option);
// "-h, --help" or "--mode".
std::string OptionNames(const OptionUsage& option);
// "FILE", "[FILE]", "FILE...", "[COMMAND...]".
std::string OperandText(const OperandUsage& operand);

}  // namespace vorn::cli
