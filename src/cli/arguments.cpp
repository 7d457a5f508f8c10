/*
 * Turns the argument words into an Invocation and an outcome. ParseCommandLine takes the options
 * before the command's name, then the name, and hands the rest to ParseCommandArguments, which
 * goes on filling the same Invocation. Both loops use TakeOption, which moves their index past a
 * separate value and returns the problem as text, empty on success. The first problem ends the
 * parsing, and what was gathered until then goes out with it.
 */
#include "cli/arguments.h"

#include <algorithm>

namespace vorn::cli {
namespace {

using Outcome = Parsed::Outcome;

Parsed Failure(const Invocation& invocation, std::string problem) {
  return {Outcome::kUsageError, invocation, std::move(problem)};
}

std::string Quoted(std::string_view text) { return '\'' + std::string(text) + '\''; }

// The option `arg` names: by its whole name, its short name, or as getopt_long takes it, a
// beginning of one long name only ("--form" for "--format"). Null with the problem when none
// or more than one match.
const OptionUsage* FindOption(const std::vector<const OptionUsage*>& options,
                              std::string_view arg, std::string& problem) {
  std::vector<const OptionUsage*> prefixed;
  for (const OptionUsage* option : options) {
    // A whole name wins at once, even after longer names were collected: with "--form" and
    // "--format" both listed, "--form" is not ambiguous.
    if (arg == option->name) return option;
    if (option->short_name && arg.size() == 2 && arg[0] == '-' && arg[1] == option->short_name) {
      return option;
    }
    // Without the size test, the bare "--" left of "--=x" would count as a beginning of every long
    // name.
    if (arg.size() > 2 && arg.starts_with("--") && option->name.starts_with(arg)) {
      prefixed.push_back(option);
    }
  }
  if (prefixed.size() == 1) return prefixed.front();
  problem = (prefixed.empty() ? "unknown option " : "ambiguous option ") + Quoted(arg);
  return nullptr;
}

std::string ChoiceWords(const OptionUsage& option) {
  std::string words;
  for (const Choice& choice : option.choices) {
    words += (words.empty() ? "" : ", ") + std::string(choice.word);
  }
  return words;
}

// Takes the option that args[i] starts (moving i past its value); the problem, or empty.
std::string TakeOption(const std::vector<const OptionUsage*>& options,
                       const std::vector<std::string>& args, size_t& i, Invocation& out) {
  const std::string& arg = args[i];
  // Splits at the first '=' only, so "--opt=a=b" gives the value "a=b". Short options are not
  // split: "-h=x" is looked up whole and is unknown.
  const size_t equals = arg.starts_with("--") ? arg.find('=') : std::string::npos;
  const std::string name = arg.substr(0, equals);
  std::string problem;
  const OptionUsage* option = FindOption(options, name, problem);
  if (!option) return problem;
  std::string value;
  if (option->kind == ValueKind::kNone) {
    if (equals != std::string::npos) return "option " + Quoted(option->name) + " takes no value";
  } else if (equals != std::string::npos) {
    value = arg.substr(equals + 1);
  } else if (i + 1 < args.size()) {
    // The next argument is taken whatever it looks like, so a "--help" right after an option that
    // needs a value becomes that value.
    value = args[++i];
  } else {
    return "option " + Quoted(option->name) + " needs a value";
  }
  if (option->kind == ValueKind::kChoice &&
      std::ranges::none_of(option->choices, [&](const Choice& c) { return c.word == value; })) {
    return "invalid value " + Quoted(value) + " for " + Quoted(option->name) + " (" +
           ChoiceWords(*option) + ")";
  }
  // Stored under the table's full name, so Has and Value find the option however it was shortened
  // on the command line.
  out.values.insert_or_assign(std::string(option->name), value);
  return {};
}

// "--" passes this test too, so both loops check for it before they call TakeOption.
bool IsOption(std::string_view arg) { return arg.size() > 1 && arg[0] == '-'; }

std::string CheckOperands(const CommandUsage& command, const std::vector<std::string>& operands) {
  size_t k = 0;
  for (const OperandUsage& operand : command.operands) {
    // Running out of operands is fine once an optional one is reached; nothing can be left over
    // then.
    if (k == operands.size()) {
      if (operand.optional) return {};
      return "missing " + std::string(operand.placeholder);
    }
    // A repeating operand takes all that remain, but needs at least one unless it is optional.
    // Without one, two operands for a single slot leave k at 1, and operands[1] is reported as
    // extra.
    k = operand.repeats ? operands.size() : k + 1;
  }
  if (k < operands.size()) return "extra operand " + Quoted(operands[k]);
  return {};
}

// The command whose words begin args[i...], moving i past them; null when there is none.
const CommandUsage* TakeCommandName(const std::vector<std::string>& args, size_t& i) {
  const CommandUsage* found = nullptr;
  size_t found_words = 0;
  for (const CommandUsage& command : Commands()) {
    std::string name;
    for (size_t k = i; k < args.size(); ++k) {
      name += (name.empty() ? "" : " ") + args[k];
      // The longest match wins whatever the table's order: for "link get" a command "link" would
      // count one word and "link get" two.
      if (name == command.name && k + 1 - i > found_words) {
        found = &command;
        found_words = k + 1 - i;
      }
      if (!command.name.starts_with(name)) break;
    }
  }
  // With no match found_words is 0 and i stays where it was.
  i += found_words;
  return found;
}

// The word at args[start], with the next one when the first begins a command of two words
// ("link get"), as the user tried them.
std::string CommandWords(const std::vector<std::string>& args, size_t start) {
  std::string words = args[start];
  // For "link foo" the message names both words, since "link " begins a command; for "foo bar" it
  // names "foo" alone.
  const bool first_of_two = std::ranges::any_of(Commands(), [&](const CommandUsage& command) {
    return command.name.starts_with(words + ' ');
  });
  if (first_of_two && start + 1 < args.size()) words += ' ' + args[start + 1];
  return words;
}

}  // namespace

const std::string* Invocation::Value(std::string_view option) const {
  const auto it = values.find(option);
  return it == values.end() ? nullptr : &it->second;
}

int Invocation::ChoiceValue(std::string_view option, int fallback) const {
  const std::string* word = Value(option);
  // The word is looked up in the options of the command itself, so a choice that belongs to a
  // global option gives the fallback.
  if (!word || !command) return fallback;
  for (const OptionUsage& usage : command->options) {
    if (usage.name != option) continue;
    for (const Choice& choice : usage.choices) {
      if (choice.word == *word) return choice.value;
    }
  }
  return fallback;
}

const CommandUsage* FindCommand(std::string_view name) {
  for (const CommandUsage& command : Commands()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

Parsed ParseCommandArguments(const CommandUsage& command, const std::vector<std::string>& args,
                             Invocation out) {
  out.command = &command;
  out.args = args;
  // Beginnings of names need to be unique only among help and this command's options.
  std::vector<const OptionUsage*> options = {&HelpOption()};
  for (const OptionUsage& option : command.options) options.push_back(&option);
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (options_ended || !IsOption(args[i])) {
      out.operands.push_back(args[i]);
    } else if (args[i] == "--") {
      options_ended = true;
    } else if (std::string problem = TakeOption(options, args, i, out); !problem.empty()) {
      return Failure(out, std::move(problem));
    } else if (out.Has(HelpOption().name)) {
      return {Outcome::kHelp, out, {}};
    }
  }
  // Checked after the loop, so "-h" gives help even where a required operand is missing.
  if (std::string problem = CheckOperands(command, out.operands); !problem.empty()) {
    return Failure(out, std::move(problem));
  }
  return {Outcome::kRun, out, {}};
}

Parsed ParseCommandLine(const std::vector<std::string>& args) {
  Invocation out;
  std::vector<const OptionUsage*> options;
  for (const OptionUsage& option : GlobalOptions()) options.push_back(&option);
  for (const OptionUsage& option : StandaloneOptions()) options.push_back(&option);
  size_t i = 0;
  for (; i < args.size() && IsOption(args[i]); ++i) {
    if (args[i] == "--") {
      ++i;
      break;
    }
    if (std::string problem = TakeOption(options, args, i, out); !problem.empty()) {
      return Failure(out, std::move(problem));
    }
    // Tested after each option, so the first of help and version decides, and later arguments are
    // not looked at.
    if (out.Has(HelpOption().name)) return {Outcome::kHelp, out, {}};
    if (out.Has("--version")) return {Outcome::kVersion, out, {}};
  }
  // Past this check args[start] exists, which CommandWords relies on.
  if (i == args.size()) return Failure(out, "no command");
  const size_t start = i;
  const CommandUsage* command = TakeCommandName(args, i);
  if (!command) return Failure(out, "unknown command " + Quoted(CommandWords(args, start)));
  return ParseCommandArguments(
      *command, std::vector<std::string>(args.begin() + static_cast<long>(i), args.end()),
      std::move(out));
}

}  // namespace vorn::cli
