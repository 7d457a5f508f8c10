/*
 * Keeps a line within the largest body the link takes, cutting it between characters.
 */
#include "cli/link_lines.h"

#include <algorithm>

#include "platform/link_protocol.h"
#include "text/cp932.h"

namespace vorn::cli {

namespace link = platform::link;

size_t MaxLinkLine() {
  // The request measured with empty data gives the fixed cost, and the rest is room for the line.
  return link::kMaxBody - link::RequestBodySize({link::Operation::Poke, "frmMAIN", "txtDDE", {}});
}

size_t CutToLinkLine(std::string& line, bool utf8, bool cut_before) {
  if (line.size() <= MaxLinkLine() && !cut_before) return 0;
  size_t cut = std::min(line.size(), MaxLinkLine());
  const auto inside = [&](size_t at) {
    if (!utf8) return !text::StartsCharacter(line, at);
    // Continuation bytes have the form 10xxxxxx. If the limit falls on the third byte of a
    // character, cut moves back two.
    return at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80;
  };
  while (cut > 0 && inside(cut)) --cut;
  const size_t dropped = line.size() - cut;
  line.resize(cut);
  return dropped;
}

}  // namespace vorn::cli
