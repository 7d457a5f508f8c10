#include "cli/terminal_output.h"

#include <unistd.h>

#include <string>

#include "text/byte_text.h"

namespace vorn::cli {

bool WriteText(std::FILE* stream, std::string_view bytes) {
  std::string shown;
  if (isatty(fileno(stream)) && text::HasControlByte(bytes)) {
    shown = text::ControlsShown(bytes);
    bytes = shown;
  }
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

}  // namespace vorn::cli
