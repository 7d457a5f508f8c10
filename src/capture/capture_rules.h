// The recognisers of log lines, one small function per layout. Each returns false when the
// line is not of its layout; otherwise it gives its result for the mode and returns true, and
// no later rule sees the line.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "capture/line_parse.h"
#include "capture/line_shape.h"

namespace vorn::capture {

using CaptureRule = bool (*)(LineParse&);

// The parts of the carried state (CaptureState) a rule may read or change.
namespace state_part {
inline constexpr std::uint8_t kPendingHeader = 1;
inline constexpr std::uint8_t kPendingText = 2;
// The bulletin entry's fields and the lines of the lists: never known ahead.
inline constexpr std::uint8_t kBulletin = 4;
inline constexpr std::uint8_t kAll = 7;
}  // namespace state_part

struct StateUse {
  std::uint8_t reads = state_part::kAll;
  std::uint8_t writes = state_part::kAll;
  bool operator==(const StateUse&) const = default;
};

// A rule that reads and changes nothing but through its entries.
inline constexpr StateUse kLineOnly{0, 0};

// A log layout: its code (P1..P13 for PC-VAN, N1..N17 for NIFTY-Serve), the fixed bytes of
// its lines, its recogniser and sample lines it must take. The recogniser runs only on lines
// that have the shape's bytes, and tests only what a shape cannot say. Samples are written in
// UTF-8 with their cp932 columns (a full-width character counts two, a half-width kana one)
// and checked against the whole table, so a rule placed before another that swallows its
// lines is found at once.
// `id_columns` are the first columns of the 8-column IDs the rule reads from the line itself
// (0: none); a read fetches their index slots a few lines ahead, so they need only be right
// for the lines that become entries.
// `state`: what the rule reads and changes of the state carried from line to line, besides
// its line and the options. A read runs a rule ahead of its line's turn, on several threads,
// wherever what it reads is known there (see log_block.h); a rule that declares nothing is
// run in the order of the lines.
struct NamedRule {
  std::string_view code;
  LineShape shape;
  CaptureRule apply;
  std::array<std::string_view, 2> samples;
  std::array<int, 2> id_columns{};
  StateUse state{};
};

// Left in PendingHeader by a board title while its handle line is awaited; contains a TAB, so
// no log line can equal it.
inline constexpr std::string_view kBoardTitleMarker = "\tBOARD TITLE\t";

// P0: the line after a board title carries its handle. Tried before everything else.
bool ContinueBoardTitle(LineParse& p);
inline constexpr StateUse kBoardTitleContinuation{
    state_part::kPendingHeader | state_part::kPendingText,
    state_part::kPendingHeader | state_part::kPendingText};

// PC-VAN (pcvan_rules.cpp).
extern const NamedRule kChatTwoMembers;
extern const NamedRule kChatOneMember;
extern const NamedRule kCircleMember;
extern const NamedRule kBoardName;
extern const NamedRule kBoardTitle;
extern const NamedRule kMailDateLine;
extern const NamedRule kMailSenderOrReceiver;
extern const NamedRule kGatewayMailAddress;
extern const NamedRule kChatDashed;
extern const NamedRule kChatDashedIndented;
extern const NamedRule kChatHandleBracketed;
extern const NamedRule kChatHandleDashed;
extern const NamedRule kPaymentNotice;

// NIFTY-Serve (nifty_rules.cpp).
extern const NamedRule kForumHeaderDashed;
extern const NamedRule kForumHeaderRoom;
extern const NamedRule kForumListLine;
extern const NamedRule kForumListLineShort;
extern const NamedRule kForumMessageHeader;
extern const NamedRule kConference;
extern const NamedRule kCbJobThreeDigits;
extern const NamedRule kCbJobTwoDigits;
extern const NamedRule kCbJobOneDigit;
extern const NamedRule kBulletinEntry;
extern const NamedRule kBulletinHandle;
extern const NamedRule kMailList;
extern const NamedRule kMailListSecond;
extern const NamedRule kMailListThird;
extern const NamedRule kHomePageWithHandle;
extern const NamedRule kHomePageWithoutHandle;
extern const NamedRule kSoftwarePayment;

// The log rules in the order they are tried (the two services interleaved).
std::span<const NamedRule* const> LogRules();

// Runs the log rules whose shape the line has, in order; the first that takes it, or nullptr.
const NamedRule* ApplyLogRules(LineParse& p);

// The log rules' shapes compiled: its Candidates(line) are the rules (bit k for rule k) that
// the line's length and first columns leave, as ApplyLogRules finds them. A read works them
// out once, ahead of the line's turn, with the filter fetched once a block.
const ShapeFilter& LogRuleFilter();

// The lines of the two capture sources (source_rules.cpp); a line of another shape gives
// nothing.
void IdPickLine(LineParse& p);           // mode 18
void DataFileLine(LineParse& p);         // mode 28

}  // namespace vorn::capture
