#include "cli/usage.h"

namespace vorn::cli {
namespace {

constexpr std::string_view kInputEncodingText = "How the bytes of a text FILE are read. auto (the default): as UTF-8 from a byte-order mark or from the first part of FILE that shows it (a character of three or four bytes, or bytes that are not cp932), as cp932 otherwise, so that half-width katakana stay katakana. cp932, utf-8: all of FILE so.";

constexpr std::string_view kViewText = "Which records: all (the default, in registration order), sorted (grouped by the first byte of the ID), group:N (the records of group N, 1 to 9), or id:TEXT, handle:TEXT, memo:TEXT, date:TEXT (the records whose field contains TEXT, given in UTF-8; an empty TEXT takes the records whose field is not blank).";

}  // namespace

const std::vector<CommandUsage>& Commands() {
  static const std::vector<CommandUsage> kCommands = {
      {.name = "count",
       .text = "Loads the ledger as the program does at start (converting an old data file) and "
               "prints the count report.",
       .examples = {{"Count the records of a ledger kept in another folder:",
                     "vornbook-cli --dir ~/club count"}}},
      {.name = "capture",
       .options = {{.name = "--mode",
                    .kind = ValueKind::kChoice,
                    .choices = {"merge", "all", "idpick", "datafile", "online"},
                    .text =
                        "How each FILE is read: merge, a log whose repeated sightings of an ID are "
                        "merged into one line; all, a log with every sighting listed; idpick, a "
                        "list file of the ID PICK program; datafile, a ledger data file of "
                        "Vornbook; online, line by line as the terminal passes a live session. "
                        "Without it a name ending in .lst is read as idpick, one ending in .dat "
                        "as datafile, any other as merge. A file found in a folder or an archive "
                        "goes by its own name the same way, merge or all being the mode of its "
                        "logs."},
                   {.name = "--encoding",
                    .kind = ValueKind::kChoice,
                    .choices = {"cp932", "utf-8"},
                    .text = "The bytes of the printed list: cp932, as the ledger keeps them (the "
                            "default), or utf-8."},
                   {.name = "--input-encoding",
                    .kind = ValueKind::kChoice,
                    .choices = {"auto", "cp932", "utf-8"},
                    .text = kInputEncodingText}},
       .operands = {{"FILE..."}},
       .text = "Reads each FILE as the capture command of the main window does, into one list, "
               "and prints the capture list (for online: the online list), one line for each "
               "sighted ID; an ID that is not in the ledger is marked with a black square. A "
               "folder is read with every file below it, in name order; an archive (LZH, ZIP, "
               "tar, 7z, ...) member by member, archives inside it in turn; a gzip, bzip2 or xz "
               "file by its content. An input that cannot be read is named on standard error "
               "and skipped. The ledger is not changed.",
       .exit_status = "An input skipped ends with 1, once the others are read.",
       .examples = {{"List the IDs sighted in a terminal log, readable in a UTF-8 terminal:",
                     "vornbook-cli capture --encoding utf-8 session.log"}}},
      {.name = "register",
       .options = {{.name = "--mode",
                    .kind = ValueKind::kChoice,
                    .choices = {"merge", "all", "idpick", "datafile"},
                    .text = "How each FILE is read, as for capture (online is not offered)."},
                   {.name = "--input-encoding",
                    .kind = ValueKind::kChoice,
                    .choices = {"auto", "cp932", "utf-8"},
                    .text = kInputEncodingText},
                   {.name = "--which",
                    .kind = ValueKind::kChoice,
                    .choices = {"all", "unregistered"},
                    .text = "Which captured IDs are registered: all (the default) adds the new "
                            "ones and updates the known ones; unregistered adds only the IDs "
                            "that are not yet in the ledger."},
                   {.name = "--answer",
                    .kind = ValueKind::kChoice,
                    .choices = {"yes", "no", "cancel"},
                    .text = "The answer to each question whether a known ID is updated: yes (the "
                            "default), no (the ID is left as it is), cancel (the run stops)."}},
       .operands = {{"FILE..."}},
       .text = "Captures every FILE, folder and archive into one list as capture does, registers "
               "the captured IDs in one run under the capture rules of the settings file, writes "
               "the ledger and prints the end report.",
       .exit_status = "A run that is cancelled, cannot write the ledger or skipped an input ends "
                      "with 1; one that read no input registers nothing.",
       .examples = {{"Register every ID of a log, answering yes whenever it asks whether to "
                     "update a known ID:",
                     "vornbook-cli register session.log"},
                    {"Add only the new IDs of an ID PICK list, leaving known IDs alone:",
                     "vornbook-cli register --which unregistered --answer no picked.lst"},
                    {"Register a folder of logs, some packed in LZH archives, and an old archive:",
                     "vornbook-cli register --mode merge logs/ old.lzh"}}},
      {.name = "export",
       .options = {{.name = "--format",
                    .kind = ValueKind::kChoice,
                    .choices = {"plain", "csv"},
                    .text = "plain (the default): two lines for each record, as the text export "
                            "dialog writes them; csv: one line of comma-separated fields."},
                   {.name = "--view", .kind = ValueKind::kText, .placeholder = "VIEW",
                    .text = kViewText},
                   {.name = "--output", .kind = ValueKind::kFile, .placeholder = "FILE",
                    .text = "Write to FILE, replaced only once the whole export is written, "
                            "instead of standard output."}},
       .text = "Writes the records of a view of the ledger as the text export dialog does "
               "(cp932, CR LF). An empty view writes nothing.",
       .examples = {{"Export the records of group 2 as comma-separated lines:",
                     "vornbook-cli export --format csv --view group:2 --output group2.txt"}}},
      {.name = "print",
       .options = {{.name = "--view", .kind = ValueKind::kText, .placeholder = "VIEW",
                    .text = kViewText},
                   {.name = "--output", .kind = ValueKind::kFile, .placeholder = "FILE.pdf",
                    .text = "The PDF file to write (required)."}},
       .text = "Prints the records of a view with the Print settings of the settings file to a PDF "
               "file (A4), page for page as the print dialog prints them. An empty view writes "
               "nothing.",
       .examples = {{"Print the whole ledger grouped by the first character of the ID:",
                     "vornbook-cli print --view sorted --output ledger.pdf"}}},
      {.name = "feed",
       .options = {{.name = "--follow",
                    .text = "Keep reading as FILE grows, as tail -F does; a truncated or "
                            "replaced file is read again from its start."}},
       .operands = {{"FILE"}},
       .text = "Delivers each line of FILE (or of standard input, without FILE or with - as "
               "FILE) to the running program of the folder, as the terminal delivers received "
               "lines; while "
               "its online list is open, the lines are captured there live.",
       .exit_status = "No program running for the folder ends with 1.",
       .examples = {{"Drive the online list from a terminal's live session log:",
                     "vornbook-cli feed --follow ~/quolan/session.log"}}},
      {.name = "link get",
       .operands = {{"TOPIC", ValueKind::kText}, {"ITEM", ValueKind::kText}},
       .text = "Prints the value of an item of the running program: frmMAIN with txtID, txtHAN "
               "and txtMEMO, the fields of the main window, or txtDDE, the received line "
               "delivered last; or frmDATALIST with txtDATALIST, the text last copied in the "
               "list window.",
       .exit_status = "No program running for the folder, or an unknown item, ends with 1.",
       .examples = {{"Print the ID shown in the main window:",
                     "vornbook-cli link get frmMAIN txtID"}}},
  };
  return kCommands;
}

const std::vector<OptionUsage>& GlobalOptions() {
  static const std::vector<OptionUsage> kOptions = {
      {.name = "--dir",
       .kind = ValueKind::kFolder,
       .placeholder = "DIR",
       .text = "Keep the ledger, the detail texts and the settings in DIR instead of the program "
               "folder. DIR must exist."},
  };
  return kOptions;
}

const std::vector<OptionUsage>& StandaloneOptions() {
  static const std::vector<OptionUsage> kOptions = {
      {.name = "--help",
       .text = "Print the help and exit; after a command, the help of that command."},
      {.name = "--version", .text = "Print the version and exit."},
  };
  return kOptions;
}

const std::vector<ExitStatusUsage>& ExitStatuses() {
  static const std::vector<ExitStatusUsage> kStatuses = {
      {0, "done"},
      {1, "refused or failed; the reason is on standard error"},
      {2, "a usage error; the usage is on standard error"},
  };
  return kStatuses;
}

std::string VersionText() { return std::string(kProgramName) + " " + VORN_VERSION; }

std::string ValueText(const OptionUsage& option) {
  if (option.kind != ValueKind::kChoice) return std::string(option.placeholder);
  std::string text;
  for (const std::string_view choice : option.choices) {
    if (!text.empty()) text += '|';
    text += choice;
  }
  return text;
}

}  // namespace vorn::cli
