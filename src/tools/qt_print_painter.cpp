/*
 * Paints laid-out print pages as sheets on a paged device; PdfOfPages runs the same painting over
 * a writer that fills a memory buffer. Positions are worked out once per run, in device dots, from
 * the device's DPI and page layout and the metrics of the given font. The page layout must
 * therefore be set on the device before painting starts.
 */
#include "tools/qt_print_painter.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include "platform/qt_fonts.h"
#include "platform/qt_text.h"
#include "tools/print_form.h"

namespace vorn::tools {
namespace {

constexpr double kMmPerInch = 25.4;

}  // namespace

QFont PrinterFont(const platform::FontChoice& font) {
  if (font.family != kSystemFontName) return platform::ToQFont(font);
  QFont qfont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  qfont.setPointSizeF(platform::ApplicableFontSize(font.point_size));
  qfont.setBold(font.bold);
  qfont.setItalic(font.italic);
  return qfont;
}

bool PaintPrintPages(QPagedPaintDevice& device, const std::vector<PrintPage>& pages,
                     const QFont& font) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  painter.setFont(font);
  const QFontMetricsF metrics(font, &device);
  const double dots_per_mm = device.logicalDpiY() / kMmPerInch;
  const int resolution = device.logicalDpiX();
  // Painter coordinates start at the paintable area; the origin is measured from the paper.
  const QPageLayout layout = device.pageLayout();
  const QRect paintable = layout.paintRectPixels(resolution);
  // At 254 dpi a millimetre is 10 dots, so a 20 mm margin is 200 dots from the paper edge; if the
  // paintable area starts at 50, drawing starts at 150.
  const double left = kPrintLeftMm * dots_per_mm - paintable.left();
  const double top = kPrintTopMm * dots_per_mm - paintable.top();
  const double bottom = layout.fullRectPixels(resolution).height() - paintable.top();
  const double cell = metrics.horizontalAdvance(QLatin1Char('0'));
  const double line_height = metrics.lineSpacing();

  bool first_sheet = true;
  for (const PrintPage& page : pages) {
    double baseline = 0;
    for (size_t row = 0; row < page.lines.size(); ++row) {
      // The row's descent must fit above the bottom too: with bottom 1000, spacing 50 and descent
      // 10, the row after baseline 930 fits (990), the one after 945 (1005) opens a new sheet.
      if (row == 0 || baseline + line_height + metrics.descent() > bottom) {
        // The device begins with one sheet ready, so newPage is called from the second sheet on; a
        // page without lines takes no sheet.
        if (!first_sheet && !device.newPage()) return false;
        first_sheet = false;
        baseline = top + metrics.ascent();
      } else {
        baseline += line_height;
      }
      for (const PrintItem& item : page.lines[row]) {
        painter.drawText(QPointF(left + (item.column - 1) * cell, baseline), platform::FromCp932(item.text));
      }
    }
  }
  return painter.end();
}

std::optional<QByteArray> PdfOfPages(const std::vector<PrintPage>& pages, const QFont& font,
                                     const QString& title, const QPageLayout& paper) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner scope destroys the writer before the buffer is read, so the data is the finished
    // document.
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Vornbook " VORN_VERSION));
    writer.setTitle(title);
    writer.setPageLayout(paper);
    if (!PaintPrintPages(writer, pages, font)) return std::nullopt;
  }
  return buffer.data();
}

}  // namespace vorn::tools
