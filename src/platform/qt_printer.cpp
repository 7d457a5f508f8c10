#include "platform/qt_printer.h"

#include <QPrinter>

namespace vorn::platform {

QPrinter& ProgramPrinter() {
  // Never destroyed: a printer torn down after the application object is gone may reach
  // into a print system that is gone with it.
  static QPrinter* const printer = new QPrinter(QPrinter::HighResolution);
  return *printer;
}

}  // namespace vorn::platform
