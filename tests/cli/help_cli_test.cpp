// --help, --version and usage errors of both programs, and their manual pages against the
// commands and options that --help names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "support/test_support.h"

namespace vorn {
namespace {

using testing::ReadBytes;
using testing::RunCli;
using testing::RunProgram;
using testing::TempDir;

struct HelpOption {
  std::string name;                  // "--mode"
  std::string value;                 // "merge|all", "DIR" or empty
  std::vector<std::string> choices;  // for a value of words
};

struct HelpCommand {
  std::string name;
  std::vector<HelpOption> options;
  int operands = 0;
};

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

// The usage lines: the help up to its first empty line.
std::string UsageLines(const std::string& help) { return help.substr(0, help.find("\n\n") + 1); }

// The commands of the usage lines, "vornbook-cli [--dir DIR] NAME [--opt a|b] FILE [FILE]".
std::vector<HelpCommand> CommandsOfHelp(const std::string& help) {
  static const std::regex kToken(R"(\[(--[^\] ]+)(?: ([^\]]+))?\]|(\S+))");
  static const std::string kLead = "vornbook-cli [--dir DIR] ";
  std::vector<HelpCommand> commands;
  for (const std::string& line : Split(UsageLines(help), '\n')) {
    const size_t lead = line.find(kLead);
    if (lead == std::string::npos) continue;
    const std::string rest = line.substr(lead + kLead.size());
    HelpCommand command;
    for (std::sregex_iterator it(rest.begin(), rest.end(), kToken), end; it != end; ++it) {
      const std::smatch& m = *it;
      if (m[1].matched) {
        HelpOption option{m[1], m[2], {}};
        if (option.value.find('|') != std::string::npos) option.choices = Split(option.value, '|');
        command.options.push_back(option);
      } else if (std::regex_match(m[3].str(), std::regex(R"([A-Z]+(\.\.\.)?)"))) {
        ++command.operands;  // one, also where more may follow
      } else if (std::regex_match(m[3].str(), std::regex(R"(\[[A-Z]+(\.\.\.)?\])"))) {
        // An operand that may be left out or repeated: the runs give none.
      } else {
        command.name += (command.name.empty() ? "" : " ") + m[3].str();
      }
    }
    commands.push_back(command);
  }
  return commands;
}

// A manual page as plain text: font changes dropped, "\-" read as "-".
std::string ManText(const std::string& page) {
  const std::string roff = ReadBytes(std::filesystem::path(VORN_MAN_DIR) / page);
  return std::regex_replace(std::regex_replace(roff, std::regex(R"(\\f[BIR])"), ""),
                            std::regex(R"(\\-)"), "-");
}

std::vector<std::string> Args(const std::string& dir, const HelpCommand& command) {
  std::vector<std::string> args = {"--dir", dir};
  for (const std::string& word : Split(command.name, ' ')) args.push_back(word);
  return args;
}

TEST(CliHelp, TheHelpAndTheVersionGoToStandardOutput) {
  const auto help = RunCli({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("usage: vornbook-cli [--dir DIR] count\n")) << help.out;
  EXPECT_NE(help.out.find("       vornbook-cli --help | --version\n"), std::string::npos);
  EXPECT_NE(help.out.find("\nExit status:\n  0  done\n"), std::string::npos);
  std::vector<std::string> names;
  for (const HelpCommand& command : CommandsOfHelp(help.out)) names.push_back(command.name);
  for (const char* name : {"count", "capture", "register"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }

  const auto version = RunCli({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "vornbook-cli " VORN_VERSION "\n");
  EXPECT_TRUE(std::regex_match(version.out, std::regex("vornbook-cli [0-9]+\\.[0-9]+\n")));
  EXPECT_EQ(version.err, "");

  // Help needs no folder: a --dir that does not exist is not even looked at.
  EXPECT_EQ(RunCli({"--dir", "/nonexistent", "--help"}).out, help.out);
}

// Every command that --help names answers its own --help, takes every value its usage
// offers and refuses others, so the table of the help and the parsers agree.
TEST(CliHelp, EveryCommandOfTheHelpTakesTheOptionsItNames) {
  TempDir dir;
  const std::string missing = (dir / "missing.log").string();
  for (const HelpCommand& command : CommandsOfHelp(RunCli({"--help"}).out)) {
    SCOPED_TRACE(command.name);
    std::vector<std::string> args = Args(dir.path().string(), command);
    auto with = [&args](std::vector<std::string> more) {
      std::vector<std::string> all = args;
      all.insert(all.end(), more.begin(), more.end());
      return all;
    };
    const auto help = RunCli(with({"--help"}));
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_TRUE(help.out.starts_with("usage: vornbook-cli [--dir DIR] " + command.name))
        << help.out;

    const std::vector<std::string> operands(command.operands, missing);
    for (const HelpOption& option : command.options) {
      for (const std::string& choice : option.choices) {
        std::vector<std::string> run = with({option.name, choice});
        run.insert(run.end(), operands.begin(), operands.end());
        const auto result = RunCli(run);
        EXPECT_NE(result.exit_code, 2) << option.name << ' ' << choice << ": " << result.err;
      }
      if (!option.choices.empty()) {
        std::vector<std::string> run = with({option.name, "no-such-value"});
        run.insert(run.end(), operands.begin(), operands.end());
        EXPECT_EQ(RunCli(run).exit_code, 2) << option.name;
      }
    }
    EXPECT_EQ(RunCli(with({"--no-such-option"})).exit_code, 2);
  }
}

TEST(CliManPage, NamesEveryCommandAndOptionThatTheHelpNames) {
  const std::string help = RunCli({"--help"}).out;
  const std::string man = ManText("vornbook-cli.1");
  EXPECT_TRUE(man.starts_with(".TH VORNBOOK-CLI 1 \"\" \"Vornbook " VORN_VERSION "\""));
  const std::vector<HelpCommand> commands = CommandsOfHelp(help);
  ASSERT_FALSE(commands.empty());
  for (const HelpCommand& command : commands) {
    EXPECT_NE(man.find(".SS \"" + command.name + "\"\n"), std::string::npos) << command.name;
    for (const HelpOption& option : command.options) {
      EXPECT_NE(man.find(option.name + ' ' + option.value), std::string::npos)
          << command.name << ' ' << option.name;
    }
  }
  for (const char* option : {"--dir DIR", ".TP\n-h, --help\n", ".TP\n-V, --version\n"}) {
    EXPECT_NE(man.find(option), std::string::npos) << option;
  }
  for (const char* section : {"SYNOPSIS", "COMMANDS", "OPTIONS", "EXIT STATUS", "FILES",
                              "ENVIRONMENT", "EXAMPLES"}) {
    EXPECT_NE(man.find(".SH " + std::string(section) + '\n'), std::string::npos) << section;
  }
}

// The desktop program answers --help and --version before it needs a display.
TEST(DesktopProgramHelp, HelpAndVersionWithoutADisplay) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("QT_QPA_PLATFORM");
  const auto version = RunProgram(VORN_APP_PATH, {"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "vornbook " VORN_VERSION "\n");

  const auto help = RunProgram(VORN_APP_PATH, {"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_TRUE(help.out.starts_with("usage: vornbook [--dir DIR]\n"
                                   "       vornbook --help | --version\n"))
      << help.out;
  EXPECT_EQ(help.err, "");

  const std::string man = ManText("vornbook.1");
  for (const std::string& line : Split(help.out, '\n')) {
    if (!line.starts_with("  --")) continue;
    EXPECT_NE(man.find(line.substr(2, line.find(' ', 4) - 2)), std::string::npos) << line;
  }

  EXPECT_EQ(RunProgram(VORN_APP_PATH, {"-V"}).out, version.out);
  EXPECT_EQ(RunProgram(VORN_APP_PATH, {"-h"}).out, help.out);

  // A usage error, still without a display: the reason, then the usage.
  const struct {
    std::vector<std::string> args;
    std::string reason;
  } kWrong[] = {{{"--frobnicate"}, "vornbook: unknown option '--frobnicate'\n"},
                {{"--frobnicate=1"}, "vornbook: unknown option '--frobnicate'\n"},
                {{"-platform", "xcb"}, "vornbook: unknown option '-platform'\n"},
                {{"--dir"}, "vornbook: option '--dir' needs a value\n"},
                {{"--dir=/tmp", "extra"}, "vornbook: extra operand 'extra'\n"}};
  for (const auto& c : kWrong) {
    const auto wrong = RunProgram(VORN_APP_PATH, c.args);
    EXPECT_EQ(wrong.exit_code, 2) << c.reason;
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err, c.reason + UsageLines(help.out));
  }
}

}  // namespace
}  // namespace vorn
