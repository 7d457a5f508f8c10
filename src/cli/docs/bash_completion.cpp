/*
 * Builds the text of a bash function from the command-line usage table. RenderBashCompletion first
 * gathers the options that take a value and the names of the commands; the script's loop needs
 * both to work out in $command what has been typed so far. After it come the value cases of the
 * global options, then one case on $command with an arm for each beginning of a name and for each
 * whole command. Arms either set COMPREPLY and return, or leave candidates in $words for the
 * compgen at the end.
 */
#include "cli/docs/bash_completion.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "cli/usage.h"

namespace vorn::cli::docs {
namespace {

// The separator goes in only once something has been written, so {"a", "b"} with "|" gives a|b and
// an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& words, std::string_view separator) {
  std::string out;
  for (const std::string& word : words) {
    if (!out.empty()) out += separator;
    out += word;
  }
  return out;
}

// Nothing inside is escaped: the word must hold no double quote, dollar sign, backquote or
// backslash, or bash would read it differently.
std::string Quoted(std::string_view word) { return '"' + std::string(word) + '"'; }

// compgen -W splits its list at blanks, so a candidate must be a single word; mapfile -t then
// stores each line of its output as one array element.
std::string WordReply(const std::vector<std::string>& words) {
  return "mapfile -t COMPREPLY < <(compgen -W " + Quoted(Joined(words, " ")) + " -- \"$cur\")";
}

// The first word of every command's name, once each.
std::vector<std::string> CommandWords() {
  std::vector<std::string> words;
  for (const CommandUsage& command : Commands()) {
    // For a name without a blank, find gives npos and substr takes the whole name.
    const std::string word(command.name.substr(0, command.name.find(' ')));
    if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
  }
  return words;
}

// The reply for a value or an operand of this kind; empty when nothing can be offered.
std::string ValueReply(ValueKind kind, const std::vector<Choice>& choices) {
  switch (kind) {
    case ValueKind::kChoice: {
      std::vector<std::string> words;
      for (const Choice& choice : choices) words.emplace_back(choice.word);
      return WordReply(words);
    }
    case ValueKind::kCommand:
      return WordReply(CommandWords());
    case ValueKind::kFile:
      // The filenames option lets readline quote special characters and put a slash after folders;
      // it changes the display only, while compgen -f finds the matches.
      return "compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")";
    case ValueKind::kFolder:
      return "compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -d -- \"$cur\")";
    case ValueKind::kNone:
    case ValueKind::kText:
      break;
  }
  return "COMPREPLY=()";
}

// Each arm returns from the completion function, so option names are not offered where a value
// belongs. Without an option that takes a value the result is empty, which spares the script a
// case without arms.
std::string ValueCases(const std::vector<OptionUsage>& options, const std::string& indent) {
  std::string out;
  for (const OptionUsage& option : options) {
    if (option.kind == ValueKind::kNone) continue;
    out += indent + "  " + std::string(option.name) + ") " +
           ValueReply(option.kind, option.choices) + "; return ;;\n";
  }
  return out.empty() ? out : indent + "case $prev in\n" + out + indent + "esac\n";
}

std::vector<std::string> OptionNames(const std::vector<OptionUsage>& options) {
  std::vector<std::string> names;
  for (const OptionUsage& option : options) names.emplace_back(option.name);
  return names;
}

// "link get" is cut at 4 into "link", pos moves to 5, the end is 8 for "get", and pos 9 stops the
// loop. An empty name gives one empty word.
std::vector<std::string> Words(std::string_view name) {
  std::vector<std::string> words;
  size_t pos = 0;
  while (pos <= name.size()) {
    const size_t end = std::min(name.find(' ', pos), name.size());
    words.emplace_back(name.substr(pos, end - pos));
    pos = end + 1;
  }
  return words;
}

// For each beginning of a command name ("" and, for "link get", "link") the words that may
// follow it.
std::map<std::string, std::vector<std::string>> NextWords() {
  std::map<std::string, std::vector<std::string>> next;
  for (const CommandUsage& command : Commands()) {
    const std::vector<std::string> words = Words(command.name);
    std::string prefix;
    for (const std::string& word : words) {
      std::vector<std::string>& list = next[prefix];
      // Commands that share a first word would otherwise put it in the list once for each of them.
      if (std::find(list.begin(), list.end(), word) == list.end()) list.push_back(word);
      // The prefix grows after the word is stored, so a whole name does not become a key unless a
      // longer name begins with it.
      prefix += (prefix.empty() ? "" : " ") + word;
    }
  }
  return next;
}

// The order inside the arm matters: the value of an option is tried first, then an operand, and
// the option names are left for last.
std::string CommandCase(const CommandUsage& command) {
  std::string out = "    " + Quoted(command.name) + ")\n" + ValueCases(command.options, "      ");
  for (const OperandUsage& operand : command.operands) {
    if (operand.kind == ValueKind::kFile || operand.kind == ValueKind::kFolder ||
        operand.kind == ValueKind::kCommand) {
      // A word that begins with a hyphen passes this test by and gets the option names. The first
      // operand of these kinds decides the reply, whatever its position; the choices can be empty
      // because kChoice does not get here.
      out += "      if [[ $cur != -* ]]; then " + ValueReply(operand.kind, {}) + "; return; fi\n";
      break;
    }
  }
  std::vector<std::string> options = OptionNames(command.options);
  options.emplace_back(HelpOption().name);
  return out + "      words=" + Quoted(Joined(options, " ")) + " ;;\n";
}

}  // namespace

std::string RenderBashCompletion() {
  // A set, because several commands may have the same option and the script's pattern needs it
  // once.
  std::set<std::string> value_options;
  std::vector<std::string> names;
  const auto collect = [&value_options](const std::vector<OptionUsage>& options) {
    for (const OptionUsage& option : options) {
      if (option.kind != ValueKind::kNone) value_options.emplace(option.name);
    }
  };
  collect(GlobalOptions());
  for (const CommandUsage& command : Commands()) {
    collect(command.options);
    // Quoted, as an unquoted blank in a name of several words would break the case pattern.
    names.push_back(Quoted(command.name));
  }
  const std::vector<std::string> value_list(value_options.begin(), value_options.end());

  // The loop skips the value of an option so that it is not taken for a command word: one extra
  // step for "--dir X", two for "--dir = X". For "--dir X link get", i goes from 1 to 2, the
  // loop's own step makes it 3, and $command grows from "link" to "link get". Once $command is a
  // whole name the next plain word is an operand, and break leaves the loop.
  std::string out =
      "# bash completion for vornbook-cli, made from its usage table by the build.\n"
      "_vornbook_cli() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
      "  # bash splits --opt=value at the =: the option is then the word before it.\n"
      "  if [[ $prev == = ]]; then prev=${COMP_WORDS[COMP_CWORD-2]}; fi\n"
      "  if [[ $cur == = ]]; then prev=${COMP_WORDS[COMP_CWORD-1]}; cur=\"\"; fi\n"
      "  local command=\"\" word i\n"
      "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
      "    word=${COMP_WORDS[i]}\n"
      "    case $word in\n"
      "      " + Joined(value_list, "|") + ")\n"
      "        if [[ ${COMP_WORDS[i+1]} == = ]]; then i=$((i + 2)); else i=$((i + 1)); fi ;;\n"
      "      -*) ;;\n"
      "      *)\n"
      "        case $command in " + Joined(names, "|") + ") break ;; esac\n"
      "        command=${command:+$command }$word ;;\n"
      "    esac\n"
      "  done\n";
  // Placed before the case on $command, so the value of a global option is completed whatever
  // command has been typed.
  out += ValueCases(GlobalOptions(), "  ");
  out += "  local words=\"\"\n  case $command in\n";
  for (const auto& [prefix, next] : NextWords()) {
    std::vector<std::string> words = next;
    if (prefix.empty()) {
      std::vector<std::string> options = OptionNames(GlobalOptions());
      for (const std::string& name : OptionNames(StandaloneOptions())) options.push_back(name);
      // Only the empty beginning, with no command word typed yet, offers the global and standalone
      // options, ahead of the command words.
      words.insert(words.begin(), options.begin(), options.end());
    }
    out += "    " + Quoted(prefix) + ") words=" + Quoted(Joined(words, " ")) + " ;;\n";
  }
  for (const CommandUsage& command : Commands()) out += CommandCase(command);
  // Reached when no arm has returned. For a $command without an arm $words is still empty, and
  // nothing is offered.
  out +=
      "  esac\n"
      "  mapfile -t COMPREPLY < <(compgen -W \"$words\" -- \"$cur\")\n"
      "}\n"
      "complete -F _vornbook_cli vornbook-cli\n";
  return out;
}

}  // namespace vorn::cli::docs
