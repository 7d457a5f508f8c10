// vornbook-cli capture: reads a file as the main window's file command does (or feeds it as
// the terminal link would) and prints the resulting list.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "capture/capture_file.h"
#include "capture/capture_list.h"
#include "capture/capture_parser.h"
#include "cli/cli_prompter.h"
#include "cli/commands.h"
#include "cli/input_encoding_option.h"
#include "cli/terminal_output.h"
#include "ledger/ledger.h"
#include "text/cp932.h"
#include "tools/app_state.h"

namespace vorn::cli {
namespace {

constexpr int kOnline = capture::call_mode::kOnline;

struct CaptureArgs {
  std::optional<int> mode;
  bool utf8_output = false;
  text::InputEncoding input = text::InputEncoding::Auto;
  std::string file;
};

// Parses the options and FILE; the problem text on a usage error.
std::optional<std::string> ParseArgs(const std::vector<std::string>& args, CaptureArgs& out) {
  static const std::map<std::string, int> kModes = {
      {"merge", capture::call_mode::kFileMerge}, {"all", capture::call_mode::kFileAll},
      {"idpick", capture::call_mode::kIdPick},   {"datafile", capture::call_mode::kDataFile},
      {"online", kOnline}};
  bool have_file = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--mode" || a == "--encoding" || a == kInputEncodingOption) {
      if (i + 1 >= args.size()) return a + " needs a value";
      const std::string& value = args[++i];
      if (a == kInputEncodingOption) {
        const auto input = ParseInputEncoding(value);
        if (!input) return "unknown input encoding " + value;
        out.input = *input;
      } else if (a == "--mode") {
        const auto m = kModes.find(value);
        if (m == kModes.end()) return "unknown mode " + value;
        out.mode = m->second;
      } else if (value == "utf-8" || value == "cp932") {
        out.utf8_output = value == "utf-8";
      } else {
        return "unknown encoding " + value;
      }
    } else if (a.starts_with("--")) {
      return "unknown option " + a;
    } else if (have_file) {
      return "capture takes one FILE";
    } else {
      out.file = a;
      have_file = true;
    }
  }
  if (!have_file) return "capture needs a FILE";
  return std::nullopt;
}

// The list written in blocks of about kOutputBlock bytes, a few calls for a long list.
// False when standard output could not take the list (a full disk, a closed pipe).
bool PrintList(const capture::VectorCaptureList& list, bool utf8) {
  constexpr size_t kOutputBlock = size_t{64} << 10;
  std::string out;
  out.reserve(kOutputBlock);
  bool written = true;
  const auto flush = [&out, &written] {
    written = WriteText(stdout, out) && written;
    out.clear();
  };
  for (int k = 0; k < list.Count(); ++k) {
    const std::string_view line = list.Line(k);
    if (out.size() + line.size() >= kOutputBlock) flush();
    if (utf8) {
      out.append(text::Cp932ToUtf8(line));
    } else {
      out.append(line);
    }
    out.push_back('\n');
  }
  flush();
  return std::fflush(stdout) == 0 && written;
}

}  // namespace

int RunCapture(const CommandLine& cmd) {
  CaptureArgs args;
  if (const auto problem = ParseArgs(cmd.args, args)) return UsageError(*problem);

  text::SystemClock clock;
  tools::AppState app(cmd.program_dir, clock);
  CliPrompter prompter;
  app.WarnOfSettingsFailures(prompter);
  if (capture::IsOpenDataFile(app.ledger, args.file)) {
    prompter.Stop(capture::OpenDataFileRefusal(args.file));
    return kExitFailed;
  }
  if (app.ledger.Open(prompter, platform::NoUiHooks()) != ledger::LoadResult::Loaded) {
    return kExitFailed;
  }

  const int mode = args.mode.value_or(capture::CaptureModeForPath(args.file));
  const bool online = mode == kOnline;
  capture::VectorCaptureList capture_list;
  capture::VectorCaptureList online_list;
  app.flags.OnlineListOpen = online;
  capture::CaptureContext ctx{app.capture,   app.ledger,          app.options, app.settings,
                              prompter,      platform::NoUiHooks(), app.clock,  capture_list,
                              online_list,   app.flags.OnlineListOpen};
  const capture::ReadResult result =
      online ? capture::FeedFileAsTerminalLines(ctx, args.file, args.input)
             : capture::ReadCaptureFileContents(ctx, args.file, mode, {}, args.input);
  if (result.status == capture::ReadStatus::CannotOpen) {
    std::cerr << "vornbook-cli: " << args.file << ": " << result.error_text << '\n';
    return kExitFailed;
  }
  if (!PrintList(online ? online_list : capture_list, args.utf8_output)) {
    std::cerr << "vornbook-cli: the capture list could not be written: " << std::strerror(errno)
              << '\n';
    return kExitFailed;
  }
  switch (result.status) {
    case capture::ReadStatus::Done:
      return kExitOk;
    case capture::ReadStatus::OutOfMemory:
      prompter.Stop(capture::OutOfMemoryNotice());
      return kExitFailed;
    default:
      std::cerr << "vornbook-cli: " << args.file << ": " << result.error_text << '\n';
      return kExitFailed;
  }
}

}  // namespace vorn::cli
