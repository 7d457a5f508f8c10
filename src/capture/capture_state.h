// The state the parser keeps from one line to the next, and from one read to the next.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

struct CaptureState {
  std::string CurrentLine;            // cp932
  std::int16_t CallMode = 0;
  std::string PendingHeader;          // cp932
  std::string PendingText;            // cp932
  std::int16_t BulletinHandlePending = 0;
  std::vector<std::string> PickMemos;  // slot k (1-based) is PickMemos[k - 1]; cp932
  std::int32_t PickCount = 0;
  std::string CaptureNote;            // cp932

  // The last bulletin-board entry (N10) as built, and its line as it was listed; the handle
  // line (N11) completes this entry only while that line is still the last of its list.
  std::string BulletinEntry;          // cp932
  std::string BulletinListedLine;     // cp932
};

}  // namespace vorn::capture
