// vornbook-print: the PDF of `vornbook-cli print`, the records of a view printed with the Print
// settings page for page as the print dialog prints them. A program of its own because it needs
// Qt Gui, which no other command of vornbook-cli should pay for at start. vornbook-cli runs it
// in its own place, with the program folder it has found, as
//   vornbook-print --dir PROGRAM_DIR [print options]
// and the user sees vornbook-cli's messages and exit statuses.
#include <QGuiApplication>
#include <QPageLayout>
#include <cerrno>
#include <iostream>
#include <string_view>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/lock_wait.h"
#include "cli/terminal_output.h"
#include "cli/view_options.h"
#include "ledger/file_io.h"
#include "platform/qt_fonts.h"
#include "tools/print_form.h"
#include "tools/qt_print_painter.h"
#include "tools/text_export.h"

namespace vorn::cli {
namespace {

// The document title a PDF viewer shows: the list window's caption and the view printed.
QString PdfTitle(const Invocation& cmd) {
  const std::string* view = cmd.Value("--view");
  return QString::fromUtf8("Vornbook ～データリスト～ ") + QString::fromStdString(view ? *view : "all");
}

// The PDF of the pages: A4 portrait, no margins of its own (the layout places the origin).
std::optional<QByteArray> RenderPdf(const std::vector<tools::PrintPage>& pages,
                                    const platform::FontChoice& font, const QString& title) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Standard error carries the program's own messages only, not Qt's notes on its set-up.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  int argc = 1;
  char name[] = "vornbook-cli";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  platform::InstallFontSubstitutions();
  return tools::PdfOfPages(pages, tools::PrinterFont(font), title,
                           QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

int PrintToPdf(const Invocation& cmd) {
  ViewOptions options;
  if (const std::string problem = CheckPrintOptions(cmd); !problem.empty()) {
    return UsageError(*cmd.command, problem);
  }
  ParseViewOptions(cmd, options);
  text::SystemClock clock;
  tools::AppState app(cmd.program_dir, clock);
  const auto indexes = LoadView(app, options);
  if (!indexes) return kExitFailed;
  if (indexes->empty()) return kExitOk;

  const tools::PrintForm form = tools::ReadPrintForm(app.settings);
  const auto pdf = RenderPdf(tools::print_list(app.ledger, *indexes, tools::PrintOptionsOf(form)),
                             tools::PrintFont(form), PdfTitle(cmd));
  if (!pdf) {  // a drawing that failed has no reason of the system's
    ReportFailure(tools::messages::ExportNotWritten(options.output->string(), ""));
    return kExitFailed;
  }
  const std::string_view bytes(pdf->constData(), static_cast<size_t>(pdf->size()));
  errno = 0;
  if (!ledger::ReplaceFileAtomically(*options.output, bytes, ledger::FileRole::Output)) {
    ReportFailure(tools::messages::ExportNotWritten(options.output->string(), ledger::ErrorText(errno)));
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace
}  // namespace vorn::cli

int main(int argc, char** argv) {
  using namespace vorn::cli;
  vorn::ledger::IgnoreFileSizeLimitSignal();
  const CommandUsage& print = *FindCommand("print");
  // The CLI hands its --no-wait on before the folder.
  const bool no_wait = argc > 1 && std::string_view(argv[1]) == "--no-wait";
  UseLockWait(no_wait);
  const int at = no_wait ? 2 : 1;
  if (argc < at + 2 || std::string_view(argv[at]) != "--dir") return UsageError(print, "no --dir");
  Parsed parsed = ParseCommandArguments(print, std::vector<std::string>(argv + at + 2, argv + argc));
  if (parsed.outcome != Parsed::Outcome::kRun) return UsageError(print, parsed.problem);
  parsed.invocation.program_dir = argv[at + 1];
  return PrintToPdf(parsed.invocation);
}
