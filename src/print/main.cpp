// vornbook-print: the PDF of `vornbook-cli print`, the records of a view printed with the Print
// settings page for page as the print dialog prints them. A program of its own because it needs
// Qt Gui, which no other command of vornbook-cli should pay for at start. vornbook-cli runs it
// in its own place, with the program folder it has found, as
//   vornbook-print --dir PROGRAM_DIR [print options]
// and the user sees vornbook-cli's messages and exit statuses.
#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <iostream>
#include <string_view>

#include "cli/commands.h"
#include "cli/view_options.h"
#include "ledger/file_io.h"
#include "platform/qt_fonts.h"
#include "tools/print_form.h"
#include "tools/qt_print_painter.h"

namespace vorn::cli {
namespace {

// The PDF of the pages: A4 portrait, no margins of its own (the layout places the origin).
std::optional<QByteArray> RenderPdf(const std::vector<tools::PrintPage>& pages,
                                    const platform::FontChoice& font) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Standard error carries the program's own messages only, not Qt's notes on its set-up.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  int argc = 1;
  char name[] = "vornbook-cli";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  platform::InstallFontSubstitutions();

  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Vornbook"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    if (!tools::PaintPrintPages(writer, pages, tools::PrinterFont(font))) return std::nullopt;
  }
  return buffer.data();
}

int PrintToPdf(const CommandLine& cmd) {
  ViewOptions options;
  if (const std::string problem = ParseViewOptions("print", cmd.args, false, options);
      !problem.empty()) {
    return UsageError(problem);
  }
  if (!options.output) return UsageError("print needs --output FILE.pdf");
  text::SystemClock clock;
  tools::AppState app(cmd.program_dir, clock);
  const auto indexes = LoadView(app, options);
  if (!indexes) return kExitFailed;
  if (indexes->empty()) return kExitOk;

  const tools::PrintForm form = tools::ReadPrintForm(app.settings);
  const auto pdf = RenderPdf(tools::print_list(app.ledger, *indexes, tools::PrintOptionsOf(form)),
                             tools::PrintFont(form));
  if (!pdf) {
    std::cerr << "vornbook-cli: " << options.output->string() << ": the PDF could not be made\n";
    return kExitFailed;
  }
  const std::string_view bytes(pdf->constData(), static_cast<size_t>(pdf->size()));
  if (!ledger::ReplaceFileAtomically(*options.output, bytes, ledger::FileRole::Output)) {
    std::cerr << "vornbook-cli: " << options.output->string()
              << ": the PDF could not be written: " << ledger::ErrorText(errno) << '\n';
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace
}  // namespace vorn::cli

int main(int argc, char** argv) {
  using namespace vorn::cli;
  vorn::ledger::IgnoreFileSizeLimitSignal();
  if (argc < 3 || std::string_view(argv[1]) != "--dir") return UsageError("--dir needs a folder");
  CommandLine cmd;
  cmd.program_dir = argv[2];
  cmd.args.assign(argv + 3, argv + argc);
  return PrintToPdf(cmd);
}
