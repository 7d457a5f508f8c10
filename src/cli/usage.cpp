/*
 * Holds the command line's description as data: commands, options, operands, exit statuses and
 * their help texts, with small helpers that render names and values for display. The table
 * accessors build a function-local static on the first call and return a reference that stays
 * valid while the program runs. Option blocks used by several commands stand at the top and are
 * placed into the entries of Commands, so one edit reaches those commands together. Choice words
 * are paired with integers here, and the reader of an option turns the integer back into its enum,
 * as ChosenOutputEncoding does.
 */
#include "cli/usage.h"

#include "capture/capture_state.h"
#include "cli/commands.h"
#include "cli/session_encoding.h"
#include "platform/prompter.h"
#include "text/cp932.h"
#include "tools/bulk_registration.h"
#include "tools/text_export.h"

namespace vorn::cli {
namespace {

namespace mode = capture::call_mode;

// Options with different enums share one choice type, so an enumerator is stored as an int. The
// enum's type is lost on the way: whoever reads the choice must cast back to the same enum. The
// constants of capture::call_mode go in without this cast.
template <typename Enum>
constexpr int Value(Enum value) {
  return static_cast<int>(value);
}

// Shared by capture and register. auto is called the default in the text alone, and no field here
// marks it, so a new default needs a change in this text as well as in the code that reads the
// option.
const OptionUsage kInputEncoding = {
    .name = "--input-encoding",
    .kind = ValueKind::kChoice,
    .choices = {{"auto", Value(text::InputEncoding::Auto)},
                {"cp932", Value(text::InputEncoding::Cp932)},
                {"utf-8", Value(text::InputEncoding::Utf8)}},
    .text = "How the bytes of a text FILE are read. auto (the default): as UTF-8 from a "
            "byte-order mark or from the first part of FILE that shows it (a character of three "
            "or four bytes, or bytes that are not cp932), as cp932 otherwise, so that half-width "
            "katakana stay katakana. cp932, utf-8: all of FILE so."};

// Shared by capture and export. ChosenOutputEncoding looks the option up by the literal
// "--encoding", so a rename must be made in both places. The text restates the rule coded there,
// and the two have to change together.
const OptionUsage kEncoding = {
    .name = "--encoding",
    .kind = ValueKind::kChoice,
    .choices = {{"cp932", Value(OutputEncoding::kCp932)}, {"utf-8", Value(OutputEncoding::kUtf8)}},
    .text = "The bytes of the text written: cp932, as the ledger keeps them, or utf-8. Without "
            "it, a terminal gets the encoding of the locale (utf-8 in a UTF-8 locale, cp932 in "
            "any other), a file or a pipe gets cp932."};

// Shared by export and print. The value is plain text and not a choice, so the table does not list
// the valid forms as data: they appear only in this wording, which must be kept in step with the
// code that reads a view.
const OptionUsage kView = {
    .name = "--view",
    .kind = ValueKind::kText,
    .placeholder = "VIEW",
    .text = "Which records: all (the default, in registration order), sorted (grouped by the "
            "first byte of the ID), group:N (the records of group N, 1 to 9), or id:TEXT, "
            "handle:TEXT, memo:TEXT, date:TEXT (the records whose field contains TEXT, given in "
            "UTF-8; an empty TEXT takes the records whose field is not blank)."};

// Register offers these modes as they stand, capture with online added, so a mode put here turns
// up in both. The vector is filled during program start-up; Commands reads it while building its
// table and so must not be called from another file's static initialiser, which may run earlier.
const std::vector<Choice> kFileModes = {{"merge", mode::kFileMerge},
                                        {"all", mode::kFileAll},
                                        {"idpick", mode::kIdPick},
                                        {"datafile", mode::kDataFile}};

std::vector<Choice> CaptureModes() {
  // A copy, so that online stays out of kFileModes and with it out of register.
  std::vector<Choice> modes = kFileModes;
  modes.push_back({"online", mode::kOnline});
  return modes;
}

}  // namespace

// A new command needs an entry with its name, its help and its run function. "link get" is a
// single entry whose name holds a space, so on the command line it spans two arguments. The
// --output of print is required by its text only; no field of the entry says so. help is the one
// entry that sets uses_folder to false; the others leave it at its default.
const std::vector<CommandUsage>& Commands() {
  // Designated initialisers must follow the order in which the members are declared. The operands
  // of link get and help are positional instead: placeholder, kind, optional, repeats. COMMAND is
  // thus both optional and repeating, and a reordering of those two flags in the type would still
  // compile. Adjacent string pieces are joined exactly as written, so a piece that breaks off
  // inside a sentence needs its trailing space.
  static const std::vector<CommandUsage> kCommands = {
      {.name = "count",
       .text = "Loads the ledger as the program does at start (converting an old data file) and "
               "prints the count report.",
       .examples = {{"Count the records of a ledger kept in another folder:",
                     "vornbook-cli --dir ~/club count"}},
       .run = RunCount},
      {.name = "capture",
       .options = {{.name = "--mode",
                    .kind = ValueKind::kChoice,
                    .choices = CaptureModes(),
                    .text =
                        "How each FILE is read: merge, a log whose repeated sightings of an ID are "
                        "merged into one line; all, a log with every sighting listed; idpick, a "
                        "list file of the ID PICK program; datafile, a ledger data file of "
                        "Vornbook; online, line by line as the terminal passes a live session. "
                        "Without it a name ending in .lst is read as idpick, one ending in .dat "
                        "as datafile, any other as merge. A file found in a folder or an archive "
                        "goes by its own name the same way, merge or all being the mode of its "
                        "logs."},
                   kEncoding,
                   kInputEncoding},
       .operands = {{.placeholder = "FILE", .repeats = true}},
       .text = "Reads each FILE (standard input when FILE is -) as the capture command of the "
               "main window does, into one list, and prints the capture list (for online: the "
               "online list), one line for each sighted ID; an ID that is not in the ledger is "
               "marked with a black square. A folder is read with every file below it, in name "
               "order; an archive (LZH, ZIP, tar, 7z, ...) member by member, archives inside it "
               "in turn; a gzip, bzip2 or xz file by its content. An input that cannot be read "
               "is named on standard error and skipped. The ledger is not changed.",
       .exit_status = "An input skipped ends with 1, once the others are read.",
       .examples = {{"List the IDs sighted in a terminal log, readable in a UTF-8 terminal:",
                     "vornbook-cli capture --encoding utf-8 session.log"}},
       .run = RunCapture},
      {.name = "register",
       .options = {{.name = "--mode",
                    .kind = ValueKind::kChoice,
                    .choices = kFileModes,
                    .text = "How each FILE is read, as for capture (online is not offered)."},
                   kInputEncoding,
                   {.name = "--which",
                    .kind = ValueKind::kChoice,
                    .choices = {{"all", Value(tools::RegisterMode::All)},
                                {"unregistered", Value(tools::RegisterMode::Unregistered)}},
                    .text = "Which captured IDs are registered: all (the default) adds the new "
                            "ones and updates the known ones; unregistered adds only the IDs "
                            "that are not yet in the ledger."},
                   {.name = "--answer",
                    .kind = ValueKind::kChoice,
                    .choices = {{"yes", Value(platform::Answer::Yes)},
                                {"no", Value(platform::Answer::No)},
                                {"cancel", Value(platform::Answer::Cancel)}},
                    .text = "The answer to each question whether a known ID is updated: yes (the "
                            "default), no (the ID is left as it is), cancel (the run stops)."}},
       .operands = {{.placeholder = "FILE", .repeats = true}},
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
                     "vornbook-cli register --mode merge logs/ old.lzh"}},
       .run = RunRegister},
      {.name = "export",
       .options = {{.name = "--format",
                    .kind = ValueKind::kChoice,
                    .choices = {{"plain", Value(tools::ExportForm::Plain)},
                                {"csv", Value(tools::ExportForm::Csv)},
                                {"table", Value(tools::ExportForm::Table)},
                                {"json", Value(tools::ExportForm::Json)}},
                    .text = "plain (the default): two lines for each record, as the text export "
                            "dialog writes them; csv: one line of comma-separated fields, as the "
                            "dialog writes them; table: for spreadsheets, RFC 4180 with a header "
                            "row, UTF-8 with a byte-order mark, the number and the ID as text; "
                            "json: JSON Lines in UTF-8 for scripts (number, group, mark, id, "
                            "handle, memo, date; the date null when blank). --encoding applies "
                            "to plain and csv."},
                   kEncoding,
                   kView,
                   {.name = "--output", .kind = ValueKind::kFile, .placeholder = "FILE",
                    .text = "Write to FILE, replaced only once the whole export is written, "
                            "instead of standard output."}},
       .text = "Writes the records of a view of the ledger as the text export dialog does "
               "(CR LF; cp932 unless --encoding or a terminal asks otherwise). An empty view "
               "writes nothing.",
       .examples = {{"Export the records of group 2 as comma-separated lines:",
                     "vornbook-cli export --format csv --view group:2 --output group2.txt"}},
       .run = RunExport},
      {.name = "print",
       .options = {kView,
                   {.name = "--output", .kind = ValueKind::kFile, .placeholder = "FILE.pdf",
                    .text = "The PDF file to write (required)."}},
       .text = "Prints the records of a view with the Print settings of the settings file to a PDF "
               "file (A4), page for page as the print dialog prints them. An empty view writes "
               "nothing.",
       .examples = {{"Print the whole ledger grouped by the first character of the ID:",
                     "vornbook-cli print --view sorted --output ledger.pdf"}},
       .run = RunPrint},
      {.name = "feed",
       .options = {{.name = "--follow",
                    .text = "Keep reading as FILE grows, as tail -F does; a truncated or "
                            "replaced file is read again from its start."}},
       .operands = {{.placeholder = "FILE", .optional = true}},
       .text = "Delivers each line of FILE (or of standard input, without FILE or with - as "
               "FILE) to the running program of the folder, as the terminal delivers received "
               "lines; while its online list is open, the lines are captured there live.",
       .exit_status = "No program running for the folder ends with 1.",
       .examples = {{"Drive the online list from a terminal's live session log:",
                     "vornbook-cli feed --follow ~/quolan/session.log"}},
       .run = RunFeed},
      {.name = "session",
       .options = {{.name = "--remote-encoding",
                    .kind = ValueKind::kChoice,
                    .choices = {{"cp932", static_cast<int>(RemoteEncoding::Cp932)},
                                {"utf-8", static_cast<int>(RemoteEncoding::Utf8)},
                                {"none", static_cast<int>(RemoteEncoding::None)}},
                    .text = "What PROGRAM speaks: cp932 (the default), shown in the terminal's "
                            "own encoding and typed back as cp932; utf-8 or none: bytes as they "
                            "are."},
                   {.name = "--log", .kind = ValueKind::kFile, .placeholder = "FILE",
                    .text = "Also append each line the session shows to FILE (never what is "
                            "typed)."}},
       .operands = {{.placeholder = "PROGRAM", .kind = ValueKind::kText},
                    {.placeholder = "ARG", .kind = ValueKind::kText, .optional = true, .repeats = true}},
       .text = "Runs PROGRAM with the arguments that follow it (after -- when one of them starts "
               "with -) in a terminal of its own inside this one, and makes it the terminal of "
               "the running program of the folder: each line it shows is delivered as feed "
               "delivers lines, and the program's send commands type into it. Without a running "
               "program the session works unlinked and links up once one starts.",
       .exit_status = "The exit status of PROGRAM; 128 and the signal's number when a signal "
                      "ended it or the session.",
       .examples = {{"Talk to a board in Shift_JIS from a UTF-8 terminal, linked to the online "
                     "list:",
                     "vornbook-cli session -- telnet bbs.example.jp"}},
       .run = RunSession},
      {.name = "link get",
       .operands = {{"TOPIC", ValueKind::kText}, {"ITEM", ValueKind::kText}},
       .text = "Prints the value of an item of the running program: frmMAIN with txtID, txtHAN "
               "and txtMEMO, the fields of the main window, or txtDDE, the received line "
               "delivered last; or frmDATALIST with txtDATALIST, the text last copied in the "
               "list window.",
       .exit_status = "No program running for the folder, or an unknown item, ends with 1.",
       .examples = {{"Print the ID shown in the main window:",
                     "vornbook-cli link get frmMAIN txtID"}},
       .run = RunLinkGet},
      {.name = "help",
       .operands = {{"COMMAND", ValueKind::kCommand, true, true}},
       .text = "Prints the help of COMMAND, or of the whole program without one.",
       .examples = {{"Show the options of export:", "vornbook-cli help export"}},
       .run = RunHelp,
       .uses_folder = false},
  };
  return kCommands;
}

// Options of the program as a whole and not of one command; the example of count puts --dir before
// the command's name.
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

// Kept as an object of its own because --help works both alone and after a command.
// StandaloneOptions copies it into its list, so the wording is edited only here.
const OptionUsage& HelpOption() {
  static const OptionUsage kHelp = {
      .name = "--help",
      .text = "Print the help and exit; after a command, the help of that command.",
      .short_name = 'h'};
  return kHelp;
}

const std::vector<OptionUsage>& StandaloneOptions() {
  static const std::vector<OptionUsage> kOptions = {
      HelpOption(),
      {.name = "--version", .text = "Print the version and exit.", .short_name = 'V'},
  };
  return kOptions;
}

// General meanings only; a command with more to say adds its own exit_status text. session goes
// beyond this list, as it passes on the status of PROGRAM: a 2 may then come from that program and
// not from a usage error, and 127 is how the child of SpawnInPty ends when PROGRAM cannot be run.
const std::vector<ExitStatusUsage>& ExitStatuses() {
  static const std::vector<ExitStatusUsage> kStatuses = {
      {0, "done"},
      {1, "refused or failed; the reason is on standard error"},
      {2, "a usage error; the reason and the usage are on standard error"},
  };
  return kStatuses;
}

// The name becomes a std::string first, so that both + join text. The result has no line end; the
// caller adds one if it needs it.
std::string VersionText() { return std::string(kProgramName) + " " + VORN_VERSION; }

// What the help shows as an option's value: the --output of print gives FILE.pdf, and
// --input-encoding gives auto|cp932|utf-8, in table order. A placeholder set on a choice option
// would be ignored.
std::string ValueText(const OptionUsage& option) {
  if (option.kind != ValueKind::kChoice) return std::string(option.placeholder);
  std::string text;
  for (const Choice& choice : option.choices) {
    // The bar goes in front of a word once there is text before it, so none is left at either end.
    if (!text.empty()) text += '|';
    text += choice.word;
  }
  return text;
}

// Gives "-h, --help" for an option with a short name and just "--dir" for one without, where
// short_name is 0.
std::string OptionNames(const OptionUsage& option) {
  std::string names;
  // The braces matter: they make a string of the two characters. With parentheses this would be
  // the constructor that takes a count and a character, and '-' would count as 45 copies of the
  // short name.
  if (option.short_name) names = std::string{'-', option.short_name} + ", ";
  return names + std::string(option.name);
}

std::string OperandText(const OperandUsage& operand) {
  std::string text(operand.placeholder);
  // The dots are added before the brackets, so they end up inside: the ARG of session, optional
  // and repeating, gives "[ARG...]", the FILE of capture gives "FILE...", and the FILE of feed
  // gives "[FILE]".
  if (operand.repeats) text += "...";
  return operand.optional ? '[' + text + ']' : text;
}

}  // namespace vorn::cli
