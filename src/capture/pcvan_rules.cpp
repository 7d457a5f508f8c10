// PC-VAN: online chat listings, circle lists, boards, mail headers, software payments.
#include "capture/capture_line.h"
#include "capture/capture_rules.h"
#include "capture/capture_texts.h"
#include "capture/char_search.h"
#include "ledger/id_record.h"
#include "text/byte_text.h"
#include "text/cp932.h"
#include "text/date_text.h"

namespace vorn::capture {
namespace {

using text::ColumnsAre;
using text::kBlankDate;
using text::kBlankTime;

std::string ReadTimeOfFive(std::string_view five) { return text::ReadTime(std::string(five) + ":00"); }

// An online chat member: number, ID and handle columns, label "PCV OLT".
struct ChatColumns {
  int number_from;
  int id_from;
  int handle_from;
};

Acceptance AcceptChatMember(LineParse& p, ChatColumns c,
                            EntryChecks checks = EntryChecks::Standard) {
  return p.Accept({.number = p.Take(c.number_from, c.number_from + 2),
                   .id = p.Take(c.id_from, c.id_from + 7),
                   .handle = p.TakeTrimmed(c.handle_from, c.handle_from + 11),
                   .date = kBlankDate,
                   .time = kBlankTime,
                   .label = Texts().pcv_chat},
                  checks);
}

void ChatMember(LineParse& p, ChatColumns c) {
  if (p.Pasting()) {
    p.GiveOrAccept(p.Take(c.id_from, c.id_from + 7),
                   p.TakeTrimmed(c.handle_from, c.handle_from + 11), {});
  } else {
    AcceptChatMember(p, c);
  }
}

// A pending gateway mail is the entry P7 built for a "MHSX400" sender.
bool GatewayMailPending(const CaptureState& st) {
  return st.PendingHeader.size() == kCaptureLineWidth &&
         ColumnsAre(st.PendingHeader, 1, "       ") && ColumnsAre(st.PendingHeader, 8, "MHSX400");
}

}  // namespace

// P0: the handle is at the end of the line that follows a board title.
bool ContinueBoardTitle(LineParse& p) {
  if (p.state.PendingHeader != kBoardTitleMarker) return false;
  // Only a log line read or delivered completes the title; the marker waits otherwise.
  if (p.mode != call_mode::kFileMerge && p.mode != call_mode::kFileAll && !p.Online()) {
    p.NoMatch();
    return true;
  }
  const std::string handle(text::Trim(LastColumns(text::Trim(p.line), 20)));
  std::string entry = WithHandle(p.state.PendingText, handle, 86);
  p.state.PendingHeader.clear();
  p.state.PendingText.clear();
  p.Accept(std::move(entry));
  return true;
}

// P1: two members per line, the second from column 40.
static bool ChatTwoMembers(LineParse& p) {
  constexpr ChatColumns kFirst{14, 1, 18};
  constexpr ChatColumns kSecond{53, 40, 57};
  if (p.Pasting()) {
    ChatMember(p, kFirst);
    return true;
  }
  // A refused first member (a blank handle included) drops the whole line.
  if (AcceptChatMember(p, kFirst, EntryChecks::ChatFirstMember) == Acceptance::Refused) {
    return true;
  }
  AcceptChatMember(p, kSecond);
  return true;
}
extern constinit const NamedRule kChatTwoMembers{
    "P1", {{{9, " ["}, {31, "【漢字】"}, {39, " "}, {48, " ["}, {52, ":"}, {56, ":"}}}, ChatTwoMembers,
    {"ABC12345 [ch 012:ハンドル一号 【漢字】 XYZ98765 [ch:034:ﾊﾝﾄﾞﾙ二号"}, {1, 40}, kLineOnly};

// P2: one member.
static bool ChatOneMember(LineParse& p) {
  ChatMember(p, {14, 1, 18});
  return true;
}
extern constinit const NamedRule kChatOneMember{"P2", {{{9, " ["}, {31, "【漢字】"}}}, ChatOneMember,
    {"ABC12345 [ch 012:ハンドル     【漢字】"}, {1}, kLineOnly};

// P3: circle or club member list with the date of joining.
static bool CircleMember(LineParse& p) {
  const std::string_view l = p.line;
  const std::string id = p.Take(2, 9);
  const std::string_view handle = p.TakeTrimmed(23, 42);
  p.GiveOrAccept(id, handle,
                 {.id = id,
                  .handle = handle,
                  .date = text::ReadDate(text::Columns(l, 13, 20)),
                  .time = kBlankTime,
                  .label = Texts().pcv_circle});
  return true;
}
extern constinit const NamedRule kCircleMember{"P3", {{{10, "   "}, {15, "/"}, {18, "/"}, {21, "  "}}},
    CircleMember, {" ABC12345   96/05/12  サークル会員"}, {2}, kLineOnly};

// P4: "#" board name line; the name follows the first full-width blank.
static bool BoardName(LineParse& p) {
  const std::string_view l = p.line;
  if (text::Columns(l, 1, 10).find('/') == std::string_view::npos) return false;
  if (p.Pasting()) {
    p.NoMatch();
    return true;
  }
  const auto blank = FindOnCharBoundary(l, text::kFullWidthBlank);
  const int from = blank ? static_cast<int>(*blank) + 3 : 2;
  p.state.PendingText = p.TakeTrimmed(from, from + 21);
  return true;
}
extern constinit const NamedRule kBoardName{"P4", {{{1, "#"}}}, BoardName, {"#PCV/BBS　テスト掲示板"}, {}, {0, state_part::kPendingText}};

// P5: "★タイトル (ID)  date time"; with HP/VAN the handle is on the next line.
static bool BoardTitle(LineParse& p) {
  const std::string_view l = p.line;
  const std::string id = p.Take(13, 20);
  const bool hp_van = p.ctx.options.HpVan == 1;
  if (p.PasteId()) {
    std::string handle;
    if (hp_van) handle = text::Trim(LastColumns(text::Trim(text::CutBytes(FollowingLine(l), 80)), 20));
    if (handle.empty()) {
      p.GiveIdAlone(id, true);
    } else {
      p.GiveIdAndHandle(id, handle);
    }
    return true;
  }
  if (p.PasteHandle()) return true;
  std::string entry =
      BuildCaptureLine("", id, "", text::ReadDate(text::Columns(l, 24, 31)),
                       ReadTimeOfFive(text::Columns(l, 34, 38)), Texts().pcv_board + p.state.PendingText);
  if (hp_van) {
    p.state.PendingText = std::move(entry);
    p.state.PendingHeader = kBoardTitleMarker;
    return true;
  }
  p.state.PendingText.clear();
  p.Accept(std::move(entry));
  return true;
}
extern constinit const NamedRule kBoardTitle{"P5", {{{1, "★タイトル ("}, {21, ")  "}}}, BoardTitle,
    {"★タイトル (QWE11111)  96/05/12  12:34 本文"}, {13}, {state_part::kPendingText, state_part::kPendingHeader | state_part::kPendingText}};

// P6: "#" mail list line; its date and time serve the sender and receiver lines.
static bool MailDateLine(LineParse& p) {
  const std::string_view l = p.line;
  if (!text::ColumnIsNot(l, 27, 'D')) return false;
  if (p.mode == call_mode::kFileMerge || p.mode == call_mode::kFileAll) {
    p.state.PendingText = text::Columns(l, 19, 38);
  } else {
    p.NoMatch();
  }
  return true;
}
extern constinit const NamedRule kMailDateLine{
    "P6", {{{1, "#"}, {21, "/"}, {24, "/"}, {33, ":"}, {36, ":"}}}, MailDateLine,
    {"# 0001            96/05/12    12:34:56"}, {}, {0, state_part::kPendingText}};

// P7: "発信者：" / "受信者：" with the ID at 9-16 and the handle at 23-34.
static bool MailSenderOrReceiver(LineParse& p) {
  const std::string_view l = p.line;
  const bool receiver = l.starts_with(Texts().receiver);
  if (!receiver && !l.starts_with(Texts().sender)) return false;
  const std::string id = p.Take(9, 16);
  const std::string_view handle = p.TakeTrimmed(23, 34);
  if (p.Pasting()) {
    p.GiveOrAccept(id, handle, {});
    return true;
  }
  const std::string_view when = p.state.PendingText;
  const std::string date = text::ReadDate(text::Columns(when, 1, 8));
  const std::string time =
      text::ReadTime(when.size() > 8 ? when.substr(when.size() - 8) : when);
  if (ColumnsAre(l, 9, "MHSX400")) {
    // Gateway mail: the "From: " line that follows names the sender.
    p.state.PendingHeader = BuildCaptureLine("", id, "", date, time, Texts().pcv_mail);
  } else {
    p.Accept({.id = id, .handle = handle, .date = date, .time = time, .label = Texts().pcv_mail});
  }
  if (receiver) p.state.PendingText.clear();
  return true;
}
// Both marks end in "者：", which is all the shape can ask.
extern constinit const NamedRule kMailSenderOrReceiver{"P7", {{{5, "者："}}}, MailSenderOrReceiver,
    {"発信者：ABC12345      ハンドル", "受信者：XYZ98765      ハンドル"}, {9}, {state_part::kPendingText, state_part::kPendingHeader | state_part::kPendingText}};

// P8: "From: " line of a gateway mail; completes the entry P7 left pending.
static bool GatewayMailAddress(LineParse& p) {
  const std::string_view l = p.line;
  if (l.find('#') == std::string_view::npos) return false;
  // Without a pending gateway mail the header columns would be bytes of the address.
  if (p.Pasting() || !GatewayMailPending(p.state)) return true;
  const std::string_view header = p.state.PendingHeader;
  const std::string_view rest = text::TrimRight(text::Columns(header, 38, 85));
  std::string entry;
  if (text::Trim(text::Columns(l, 7, 11)) == "NIFTY") {
    entry = "       " + text::FixedField(p.TakeTrimmed(13, 20), ledger::kIdWidth) + " " +
            text::FixedField("MHS from NIFTY", ledger::kHandleWidth) + " ";
  } else {
    entry = std::string(text::Columns(header, 1, 15)) + " " +
            text::FixedField(p.TakeTrimmed(7, static_cast<int>(l.size())), ledger::kHandleWidth) +
            " ";
  }
  entry.append(rest);
  p.state.PendingHeader.clear();
  p.Accept(std::move(entry));
  return true;
}
extern constinit const NamedRule kGatewayMailAddress{"P8", {{{1, "From: "}}}, GatewayMailAddress,
    {"From: someone#pcvan"}, {}, {state_part::kPendingHeader, state_part::kPendingHeader}};

// P9: "-------- [" chat line.
static bool ChatDashed(LineParse& p) {
  ChatMember(p, {14, 18, 27});
  return true;
}
extern constinit const NamedRule kChatDashed{"P9", {{{1, "-------- ["}, {13, ":"}, {17, ":"}, {26, ":"}}},
    ChatDashed, {"-------- [12:034:ABC12345:ハンドル"}, {18}, kLineOnly};

// P10: the same, one column further in.
static bool ChatDashedIndented(LineParse& p) {
  ChatMember(p, {15, 19, 28});
  return true;
}
extern constinit const NamedRule kChatDashedIndented{
    "P10", {{{2, "-------- ["}, {14, ":"}, {18, ":"}, {27, ":"}}}, ChatDashedIndented,
    {" -------- [12:034:ABC12345:ハンドル"}, {19}, kLineOnly};

// P11 and P12 give a handle to paste and nothing else.
static bool ChatHandleBracketed(LineParse& p) {
  if (p.PasteId()) p.NoMatch();
  if (p.PasteHandle()) p.GiveHandle(p.TakeTrimmed(9, 20));
  return true;
}
extern constinit const NamedRule kChatHandleBracketed{
    "P11", {{{1, "["}, {4, ":"}, {8, ":"}, {21, "]"}}}, ChatHandleBracketed, {"[01:234:ﾊﾝﾄﾞﾙ       ]"}, {}, kLineOnly};

static bool ChatHandleDashed(LineParse& p) {
  if (p.PasteId()) p.NoMatch();
  if (p.PasteHandle()) p.GiveHandle(p.TakeTrimmed(18, 29));
  return true;
}
extern constinit const NamedRule kChatHandleDashed{
    "P12", {{{1, "--------"}, {10, "["}, {13, ":"}, {17, ":"}}}, ChatHandleDashed, {"-------- [01:234:ﾊﾝﾄﾞﾙ"}, {}, kLineOnly};

// P13: software payment notice (tried last of all).
static bool PaymentNotice(LineParse& p) {
  const std::string_view l = p.line;
  const std::string id = p.Take(32, 39);
  if (p.PasteId()) p.GiveIdAlone(id, true);
  if (p.Pasting()) return true;
  p.Accept({.id = id,
            .date = text::ReadDate(text::Columns(l, 10, 17)),
            .time = p.Take(21, 28),
            .label = Texts().pcv_payment});
  return true;
}
extern constinit const NamedRule kPaymentNotice{
    "P13", {{{7, "."}, {12, "/"}, {15, "/"}, {23, ":"}, {26, ":"}}, 32}, PaymentNotice,
    {"123456.  96/05/12   12:34:56   ABC12345"}, {32}, kLineOnly};

}  // namespace vorn::capture
