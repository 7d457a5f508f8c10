// Draws a printed list on a printer, a print preview or a PDF writer. The dialog and
// vornbook-cli both print through here, so paper and PDF show the same pages.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QPageLayout>
#include <QString>
#include <optional>
#include <vector>

#include "platform/prompter.h"
#include "tools/print_layout.h"

class QPagedPaintDevice;

namespace vorn::tools {

// The printer font of a choice; "System" is the platform's default fixed-pitch font.
QFont PrinterFont(const platform::FontChoice& font);

// Draws the pages with the print origin 20 mm from the paper's left edge and 10 mm from its
// top, whatever margins the device keeps. Column n stands n - 1 character cells right of the
// origin; a cell is the advance of the digit "0" in the font (every half-width character in
// a fixed-pitch font, half a full-width one). Lines are the font's line spacing apart. A
// page holding more lines than the paper has room for goes on over further sheets rather
// than losing them. False when the device could not be painted.
bool PaintPrintPages(QPagedPaintDevice& device, const std::vector<PrintPage>& pages,
                     const QFont& font);

// The pages as a PDF document on `paper`, made in memory so that the file it goes to is
// written whole or not at all; nullopt when they could not be drawn.
std::optional<QByteArray> PdfOfPages(const std::vector<PrintPage>& pages, const QFont& font,
                                     const QString& title, const QPageLayout& paper);

}  // namespace vorn::tools
