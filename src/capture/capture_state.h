// The state the parser keeps from one line to the next, and from one read to the next.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "capture/pick_memos.h"

namespace vorn::capture {

// The parse modes (the look-ups of the main window take their modes as arguments).
namespace call_mode {
inline constexpr int kPasteId = 0;
inline constexpr int kPasteHandle = 1;
inline constexpr int kFileMerge = 2;
inline constexpr int kFileAll = 3;
inline constexpr int kOnline = 4;
inline constexpr int kPasteIdOnly = 10;
inline constexpr int kIdPick = 18;
inline constexpr int kDataFile = 28;
}  // namespace call_mode

// The bulletin-board entry (N10) as built, and its line as it was listed; the handle line
// (N11) completes this entry only while that line is still the last of its list.
struct BulletinListing {
  std::string entry;        // cp932
  std::string listed_line;  // cp932
  bool operator==(const BulletinListing&) const = default;
};

// What a line leaves for the lines after it, and a read for the next read.
struct Carried {
  std::string PendingHeader;  // cp932: a forum header or a gateway mail's entry
  std::string PendingText;    // cp932
  // A board title's entry waiting for the handle line that follows it.
  std::optional<std::string> BoardTitle;  // cp932
  std::int16_t BulletinHandlePending = 0;
  std::optional<BulletinListing> Bulletin;
  bool operator==(const Carried&) const = default;
};

struct CaptureState : Carried {
  std::string CurrentLine;            // cp932
  std::int16_t CallMode = 0;
  PickMemoList PickMemos;             // slot k (1-based) is PickMemos[k - 1]; cp932
  std::int32_t PickCount = 0;
  std::string CaptureNote;            // cp932
};

}  // namespace vorn::capture
