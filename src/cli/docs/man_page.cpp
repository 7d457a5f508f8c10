/*
 * Fills a roff template from the command-line usage table. RenderManPage goes through the template
 * line by line and swaps a marker line for the output of its section function, an include line for
 * the contents of a file, and copies the rest. The section functions pass the table's words
 * through Roff first and put requests and font changes round the result, since escaping afterwards
 * would destroy that markup. The version is put in last, over the whole page.
 */
#include "cli/docs/man_page.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

#include "cli/usage.h"

namespace vorn::cli::docs {
namespace {

// The font codes stay outside Roff, which would turn their backslashes into printed ones. The
// closing code selects the roman font, not the previous one, so these calls are not meant to be
// nested.
std::string Bold(std::string_view text) { return "\\fB" + Roff(text) + "\\fR"; }
std::string Italic(std::string_view text) { return "\\fI" + Roff(text) + "\\fR"; }

// "\fB--mode\fR \fBmerge\fR|\fBall\fR", "\fB--dir\fR \fIDIR\fR".
std::string OptionRoff(const OptionUsage& option) {
  std::string text = Bold(option.name);
  if (option.kind == ValueKind::kChoice) {
    text += ' ';
    for (const Choice& choice : option.choices) {
      // The reference points into the vector itself, so comparing addresses finds the first
      // choice, which gets no bar before it.
      if (&choice != &option.choices.front()) text += '|';
      text += Bold(choice.word);
    }
  } else if (option.kind != ValueKind::kNone) {
    text += ' ' + Italic(option.placeholder);
  }
  return text;
}

// "\fIFILE\fR", "[\fICOMMAND\fR...]".
std::string OperandRoff(const OperandUsage& operand) {
  std::string text = Italic(operand.placeholder) + (operand.repeats ? "..." : "");
  return operand.optional ? '[' + text + ']' : text;
}

// "\fB\-h\fR, \fB\-\-help\fR" for an option with a short name, else as OptionRoff.
std::string OptionItemRoff(const OptionUsage& option) {
  if (!option.short_name) return OptionRoff(option);
  // The braces make a string of two characters; parentheses would mean a count and a fill
  // character.
  return Bold(std::string{'-', option.short_name}) + ", " + OptionRoff(option);
}

// Each command gets its own .SY/.YS block with the global options repeated; the standalone options
// share a last block, divided by bars.
std::string SynopsisSection() {
  std::string out;
  for (const CommandUsage& command : Commands()) {
    out += ".SY " + Roff(kProgramName) + '\n';
    for (const OptionUsage& option : GlobalOptions()) out += '[' + OptionRoff(option) + "]\n";
    out += Bold(command.name) + '\n';
    for (const OptionUsage& option : command.options) out += '[' + OptionRoff(option) + "]\n";
    for (const OperandUsage& operand : command.operands) out += OperandRoff(operand) + '\n';
    out += ".YS\n";
  }
  out += ".SY " + Roff(kProgramName) + '\n';
  for (const OptionUsage& option : StandaloneOptions()) {
    // The address test relies on StandaloneOptions() returning the same vector at each call.
    if (&option != &StandaloneOptions().front()) out += "|\n";
    out += OptionRoff(option) + '\n';
  }
  return out + ".YS\n";
}

// .TP takes the next line as the tag and what follows as the indented text, so an option's names
// must stay on one line.
std::string OptionList(const std::vector<OptionUsage>& options) {
  std::string out;
  for (const OptionUsage& option : options) {
    out += ".TP\n" + OptionItemRoff(option) + '\n' + Roff(option.text) + '\n';
  }
  return out;
}

std::string CommandSections() {
  std::string out;
  for (const CommandUsage& command : Commands()) {
    // The quotes keep a name of several words together as one argument of .SS.
    out += ".SS \"" + Roff(command.name) + "\"\n" + Roff(command.text) + '\n';
    if (!command.exit_status.empty()) out += ".PP\n" + Roff(command.exit_status) + '\n';
    out += OptionList(command.options);
  }
  return out;
}

std::string ExitStatusList() {
  std::string out;
  for (const ExitStatusUsage& status : ExitStatuses()) {
    out += ".TP\n.B " + std::to_string(status.status) + '\n' + Roff(status.text) + '\n';
  }
  return out;
}

std::string ExampleList() {
  std::string out;
  for (const CommandUsage& command : Commands()) {
    for (const ExampleUsage& example : command.examples) {
      // .nf and .fi switch line filling off and on again round the command line, so roff does not
      // join or break it; .RS and .RE indent it.
      out += ".PP\n" + Roff(example.text) + "\n.PP\n.RS 4\n.nf\n" + Roff(example.command_line) +
             "\n.fi\n.RE\n";
    }
  }
  return out;
}

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again: "a" by "aa" in "ba" gives "baa", and the next search starts at 3. `from` must
// not be empty, as it would match everywhere.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (size_t pos = text.find(from); pos != std::string::npos;
       pos = text.find(from, pos + to.size())) {
    text.replace(pos, from.size(), to);
  }
  return text;
}

}  // namespace

std::string Roff(std::string_view text) {
  std::string out;
  // \& prints nothing but keeps the dot or quote from being the first character, where roff would
  // read a request. Only the start of the text is checked, not lines inside it.
  if (!text.empty() && (text.front() == '.' || text.front() == '\'')) out += "\\&";
  for (const char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      // "--dir" becomes "\-\-dir", which prints minus signs instead of typographic hyphens.
      out += "\\-";
    } else {
      out += c;
    }
  }
  return out;
}

std::string RenderManPage(std::string_view templ, const std::filesystem::path& include_dir,
                          std::string& error) {
  // A key must equal the whole line; with a trailing blank the line is copied as ordinary text. On
  // success `error` is left untouched, so the caller has to pass it in empty.
  static const std::map<std::string_view, std::function<std::string()>> kSections = {
      {"@SUMMARY@", [] { return Roff(kSummary) + '\n'; }},
      {"@SYNOPSIS@", SynopsisSection},
      {"@COMMANDS@", CommandSections},
      {"@OPTIONS@", [] { return OptionList(GlobalOptions()) + OptionList(StandaloneOptions()); }},
      {"@EXIT_STATUS@", ExitStatusList},
      {"@EXAMPLES@", ExampleList}};
  constexpr std::string_view kInclude = "@include ";
  std::string out;
  std::istringstream lines{std::string(templ)};
  for (std::string line; std::getline(lines, line);) {
    if (const auto section = kSections.find(line); section != kSections.end()) {
      out += section->second();
    } else if (line.starts_with(kInclude) && line.ends_with('@')) {
      // Cuts off the 9 characters of "@include " and the closing @: a line of 15, "@include
      // x.man@", leaves 5, "x.man".
      const auto path =
          include_dir / line.substr(kInclude.size(), line.size() - kInclude.size() - 1);
      std::ifstream in(path);
      if (!in) {
        error = path.string() + ": cannot be read";
        return {};
      }
      // Copied as it stands: neither escaped nor searched for marker lines, and no newline is
      // added at its end.
      out += std::string(std::istreambuf_iterator<char>(in), {});
    } else {
      out += line + '\n';
    }
  }
  // Done after the loop so that included files and generated sections get the version too.
  return ReplaceAll(out, "@VERSION@", VORN_VERSION);
}

}  // namespace vorn::cli::docs
