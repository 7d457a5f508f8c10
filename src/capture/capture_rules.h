// The recognisers of log lines, one small function per layout. Each returns false when the
// line is not of its layout; otherwise it gives its result for the mode and returns true, and
// no later rule sees the line.
#pragma once

#include <span>
#include <string_view>

#include "capture/line_parse.h"

namespace vorn::capture {

using CaptureRule = bool (*)(LineParse&);

struct NamedRule {
  std::string_view code;  // the layout's code: P1..P13 for PC-VAN, N1..N17 for NIFTY-Serve
  CaptureRule apply;
};

// Left in PendingHeader by a board title while its handle line is awaited; contains a TAB, so
// no log line can equal it.
inline constexpr std::string_view kBoardTitleMarker = "\tBOARD TITLE\t";

// P0: the line after a board title carries its handle. Tried before everything else.
bool ContinueBoardTitle(LineParse& p);

// PC-VAN (pcvan_rules.cpp).
bool ChatTwoMembers(LineParse& p);       // P1
bool ChatOneMember(LineParse& p);        // P2
bool CircleMember(LineParse& p);         // P3
bool BoardName(LineParse& p);            // P4
bool BoardTitle(LineParse& p);           // P5
bool MailDateLine(LineParse& p);         // P6
bool MailSenderOrReceiver(LineParse& p); // P7
bool GatewayMailAddress(LineParse& p);   // P8
bool ChatDashed(LineParse& p);           // P9
bool ChatDashedIndented(LineParse& p);   // P10
bool ChatHandleBracketed(LineParse& p);  // P11
bool ChatHandleDashed(LineParse& p);     // P12
bool PaymentNotice(LineParse& p);        // P13

// NIFTY-Serve (nifty_rules.cpp).
bool ForumHeaderDashed(LineParse& p);    // N1
bool ForumHeaderRoom(LineParse& p);      // N2
bool ForumListLine(LineParse& p);        // N3
bool ForumListLineShort(LineParse& p);   // N4
bool ForumMessageHeader(LineParse& p);   // N5
bool Conference(LineParse& p);           // N6
bool CbJobThreeDigits(LineParse& p);     // N7
bool CbJobTwoDigits(LineParse& p);       // N8
bool CbJobOneDigit(LineParse& p);        // N9
bool BulletinEntry(LineParse& p);        // N10
bool BulletinHandle(LineParse& p);       // N11
bool MailList(LineParse& p);             // N12
bool MailListSecond(LineParse& p);       // N13
bool MailListThird(LineParse& p);        // N14
bool HomePageWithHandle(LineParse& p);   // N15
bool HomePageWithoutHandle(LineParse& p);// N16
bool SoftwarePayment(LineParse& p);      // N17

// The log rules in the order they are tried (the two services interleaved).
std::span<const NamedRule> LogRules();

// The lines of the two capture sources (source_rules.cpp); a line of another shape gives
// nothing.
void IdPickLine(LineParse& p);           // mode 18
void DataFileLine(LineParse& p);         // mode 28

}  // namespace vorn::capture
