// How vornbook-cli reads its command line: long options with their values given either way,
// "--" ending the options, the short -h and -V, help [COMMAND], and the usage error of one
// command naming the reason and that command's usage line only.
#include <gtest/gtest.h>

#include <regex>

#include "support/test_support.h"

namespace vorn {
namespace {

using testing::RunCli;
using testing::TempDir;

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The usage line of `command` as --help lists it.
std::string UsageLineOf(const std::string& command) {
  const std::string help = RunCli({"--help"}).out;
  const std::regex line("(?:usage:| ) (vornbook-cli \\[--dir DIR\\] \\[--no-wait\\] " + command + "(?: .*)?)\n");
  std::smatch m;
  return std::regex_search(help, m, line) ? "usage: " + m[1].str() : "(none)";
}

class CliCommandLine : public ::testing::Test {
 protected:
  // The arguments with every "DIR" replaced by the test's folder.
  testing::RunResult Run(std::vector<std::string> args) {
    for (std::string& arg : args) arg = std::regex_replace(arg, std::regex("DIR"), dir_.path().string());
    return RunCli(args);
  }
  TempDir dir_;
};

TEST_F(CliCommandLine, EachCaseEndsWithItsStatusAndFirstLine) {
  const struct Case {
    std::vector<std::string> args;
    int status;
    std::string first_line;  // of standard error, or of standard output when it is empty
    std::string usage_of;    // the command whose usage line follows the reason
  } kCases[] = {
      {{"--dir=DIR", "count"}, 0, "vorn.dat の登録件数は 0 件です。", ""},
      {{"--dir", "DIR", "export", "--format=csv", "--view=all"}, 0, "", ""},
      {{"--dir=DIR", "capture", "--mode=merge", "--", "-x.log"}, 1,
       "vornbook-cli: -x.log: No such file or directory", ""},
      {{"--dir=DIR", "capture", "--", "--mode"}, 1, "vornbook-cli: --mode: No such file or directory", ""},
      {{"--dir=DIR", "export", "--x"}, 2, "vornbook-cli: export: unknown option '--x'", "export"},
      {{"--dir=DIR", "export", "-x"}, 2, "vornbook-cli: export: unknown option '-x'", "export"},
      {{"--dir=DIR", "export", "--format"}, 2,
       "vornbook-cli: export: option '--format' needs a value", "export"},
      {{"--dir=DIR", "export", "--format=tsv"}, 2,
       "vornbook-cli: export: invalid value 'tsv' for '--format' (plain, csv, table, json)", "export"},
      {{"--dir=DIR", "export", "--view=group:0"}, 2,
       "vornbook-cli: export: the group of --view is 1 to 9", "export"},
      {{"--dir=DIR", "feed", "--follow=yes"}, 2,
       "vornbook-cli: feed: option '--follow' takes no value", "feed"},
      {{"--dir=DIR", "capture"}, 2, "vornbook-cli: capture: missing FILE", "capture"},
      {{"--dir=DIR", "capture", "--enc=utf-8", "--m", "merge", "--", "x.log"}, 1,
       "vornbook-cli: x.log: No such file or directory", ""},
      {{"--di=DIR", "count"}, 0, "vorn.dat の登録件数は 0 件です。", ""},
      {{"--dir=DIR", "count", "extra"}, 2, "vornbook-cli: count: extra operand 'extra'", "count"},
      {{"--dir=DIR", "link", "get", "frmMAIN"}, 2, "vornbook-cli: link get: missing ITEM",
       "link get"},
      {{"--dir=DIR", "print"}, 2, "vornbook-cli: print: missing --output FILE.pdf", "print"},
      {{"help", "frobnicate"}, 2, "vornbook-cli: help: unknown command 'frobnicate'", "help"},
      {{"frobnicate"}, 2, "vornbook-cli: unknown command 'frobnicate'", ""},
      {{"link", "put"}, 2, "vornbook-cli: unknown command 'link put'", ""},
      {{}, 2, "vornbook-cli: no command", ""},
      {{"--dir"}, 2, "vornbook-cli: option '--dir' needs a value", ""},
      {{"--bogus", "count"}, 2, "vornbook-cli: unknown option '--bogus'", ""},
      {{"--dir=DIR/missing", "count"}, 1, "vornbook-cli: DIR/missing: no such folder", ""},
      {{"-V"}, 0, "vornbook-cli " VORN_VERSION, ""},
  };
  for (const Case& c : kCases) {
    const auto result = Run(c.args);
    const std::string where = c.args.empty() ? "(none)" : c.args.back();
    EXPECT_EQ(result.exit_code, c.status) << where << ": " << result.err;
    const std::string& first = result.err.empty() ? result.out : result.err;
    EXPECT_EQ(FirstLine(first),
              std::regex_replace(c.first_line, std::regex("DIR"), dir_.path().string()))
        << where;
    if (c.status != 2) continue;
    EXPECT_EQ(result.out, "") << where;
    const std::string rest = result.err.substr(result.err.find('\n') + 1);
    if (c.usage_of.empty()) {
      // Without a command the whole usage follows, as --help begins.
      EXPECT_TRUE(RunCli({"--help"}).out.starts_with(rest)) << where << ": " << rest;
    } else {
      EXPECT_EQ(rest, UsageLineOf(c.usage_of) + '\n') << where;
    }
  }
}

TEST_F(CliCommandLine, TheShortHelpAndTheHelpCommandShowTheSameHelp) {
  const std::string help = RunCli({"--help"}).out;
  EXPECT_EQ(RunCli({"-h"}).out, help);
  EXPECT_EQ(RunCli({"help"}).out, help);
  const std::string export_help = Run({"--dir", "DIR", "export", "--help"}).out;
  EXPECT_TRUE(export_help.starts_with(UsageLineOf("export") + "\n\n")) << export_help;
  EXPECT_EQ(Run({"--dir", "DIR", "export", "-h"}).out, export_help);
  EXPECT_EQ(RunCli({"help", "export"}).out, export_help);
  // The help of the command wins over what follows it, as long as no "--" came first.
  EXPECT_EQ(Run({"--dir", "DIR", "export", "--help", "--bogus"}).out, export_help);
  EXPECT_EQ(Run({"--dir", "DIR", "capture", "--", "-h"}).exit_code, 1);
  // A command of two words answers to its first word too.
  const std::string link_help = RunCli({"help", "link", "get"}).out;
  EXPECT_TRUE(link_help.starts_with(UsageLineOf("link get") + "\n\n")) << link_help;
  EXPECT_EQ(RunCli({"help", "link"}).out, link_help);
}

TEST_F(CliCommandLine, AnOptionGivenTwiceKeepsItsLastValue) {
  const auto twice = Run({"--dir", "DIR", "export", "--format", "plain", "--format=csv"});
  EXPECT_EQ(twice.exit_code, 0) << twice.err;
  EXPECT_EQ(twice.out, Run({"--dir", "DIR", "export", "--format", "csv"}).out);
}

}  // namespace
}  // namespace vorn
