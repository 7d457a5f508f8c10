/*
 * Lays out the usage table as plain text for the terminal. The small builders nest: OptionSynopsis
 * serves CommandWithOptions, which serves both Synopsis and the command list, so a usage line and
 * the list show a command alike. Descriptions go through Wrapped; synopses, option names and the
 * exit status list are not wrapped and may run past kWidth. Everything is returned as a string,
 * and printing is left to the caller.
 */
#include "cli/help_text.h"

#include <algorithm>

namespace vorn::cli {
namespace {

constexpr size_t kWidth = 79;

// `text` broken into lines of at most kWidth columns (a longer word stands alone), each line
// starting with `indent` blanks.
std::string Wrapped(std::string_view text, size_t indent) {
  std::string out;
  std::string line(indent, ' ');
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = std::min(text.find(' ', pos), text.size());
    const std::string_view word = text.substr(pos, end - pos);
    pos = end + 1;
    if (word.empty()) continue;
    // The first test asks whether the line already holds a word, so an overlong word does not
    // leave a blank line before it. With 70 columns used, a word of 8 still fits (70 + 1 + 8 = 79)
    // and one of 9 moves down. Sizes are bytes, which equal columns only for ASCII.
    if (line.size() > indent && line.size() + 1 + word.size() > kWidth) {
      out += line + '\n';
      line.assign(indent, ' ');
    }
    if (line.size() > indent) line += ' ';
    line += word;
  }
  // Writes the last line; text that is empty or all blanks gives nothing.
  if (line.size() > indent) out += line + '\n';
  return out;
}

std::string OptionSynopsis(const OptionUsage& option) {
  std::string text(option.name);
  if (option.kind != ValueKind::kNone) text += ' ' + ValueText(option);
  return text;
}

// Leaves the global options out, because Synopsis puts them before the command name.
std::string CommandWithOptions(const CommandUsage& command) {
  std::string text(command.name);
  for (const OptionUsage& option : command.options) text += " [" + OptionSynopsis(option) + ']';
  for (const OperandUsage& operand : command.operands) text += ' ' + OperandText(operand);
  return text;
}

std::string OptionsText(const std::vector<OptionUsage>& options, size_t indent) {
  std::string out;
  for (const OptionUsage& option : options) {
    std::string names = OptionNames(option);
    if (option.kind != ValueKind::kNone) names += ' ' + ValueText(option);
    out += std::string(indent, ' ') + names + '\n';
    // Descriptions stand four columns deeper than the option they belong to.
    out += Wrapped(option.text, indent + 4);
  }
  return out;
}

// The command stands at column 2, its text and option names at 6, and the option descriptions at
// 10.
std::string CommandText(const CommandUsage& command) {
  std::string out = "  " + CommandWithOptions(command) + '\n';
  out += Wrapped(command.text, 6);
  if (!command.exit_status.empty()) out += Wrapped(command.exit_status, 6);
  return out + OptionsText(command.options, 6);
}

}  // namespace

std::string Synopsis(const CommandUsage& command) {
  std::string text(kProgramName);
  for (const OptionUsage& option : GlobalOptions()) text += " [" + OptionSynopsis(option) + ']';
  return text + ' ' + CommandWithOptions(command);
}

std::string UsageLines() {
  std::string out;
  const std::string_view kFirst = "usage: ";
  // Seven blanks, the length of "usage: ", so the later synopses line up under the first.
  const std::string kNext(kFirst.size(), ' ');
  for (const CommandUsage& command : Commands()) {
    out += (out.empty() ? std::string(kFirst) : kNext) + Synopsis(command) + '\n';
  }
  out += kNext + std::string(kProgramName);
  for (const OptionUsage& option : StandaloneOptions()) {
    // The first standalone option follows the program name after a blank, the others after a bar;
    // they are alternatives.
    out += (&option == &StandaloneOptions().front() ? " " : " | ") + std::string(option.name);
  }
  return out + '\n';
}

std::string HelpText() {
  std::string out = UsageLines() + '\n' + Wrapped(kSummary, 0) + "\nCommands:\n";
  for (const CommandUsage& command : Commands()) out += CommandText(command);
  out += "\nOptions:\n" + OptionsText(GlobalOptions(), 2) +
         OptionsText(StandaloneOptions(), 2) + "\nExit status:\n";
  for (const ExitStatusUsage& status : ExitStatuses()) {
    out += "  " + std::to_string(status.status) + "  " + std::string(status.text) + '\n';
  }
  return out;
}

// The synopsis shows the global options, but the list below it describes only the command's own
// options and the help option.
std::string CommandHelpText(const CommandUsage& command) {
  return "usage: " + Synopsis(command) + "\n\n" + Wrapped(command.text, 0) +
         (command.exit_status.empty() ? "" : Wrapped(command.exit_status, 0)) +
         "\nOptions:\n" + OptionsText(command.options, 2) + OptionsText({HelpOption()}, 2);
}

}  // namespace vorn::cli
