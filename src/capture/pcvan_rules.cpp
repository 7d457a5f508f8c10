// PC-VAN: online chat listings, circle lists, boards, mail headers, software payments.
#include "capture/capture_line.h"
#include "capture/capture_rules.h"
#include "capture/capture_texts.h"
#include "ledger/id_record.h"
#include "text/byte_text.h"
#include "text/cp932.h"
#include "text/date_text.h"

namespace vorn::capture {
namespace {

using text::ColumnsAre;
using text::kBlankDate;
using text::kBlankTime;

// An online chat member: number, ID and handle columns, label "PCV OLT".
struct ChatColumns {
  int number_from;
  int id_from;
  int handle_from;
};

Acceptance AcceptChatMember(const RuleInput& in, Given& out, ChatColumns c,
                            EntryChecks checks = EntryChecks::Standard) {
  return out.Accept({.number = in.Take(c.number_from, c.number_from + 2),
                   .id = in.Take(c.id_from, c.id_from + 7),
                   .handle = in.TakeTrimmed(c.handle_from, c.handle_from + 11),
                   .date = kBlankDate,
                   .time = kBlankTime,
                   .label = Texts().pcv_chat},
                  checks);
}

void ChatMember(const RuleInput& in, Given& out, ChatColumns c) {
  if (in.Pasting()) {
    out.GiveOrAccept(in.Take(c.id_from, c.id_from + 7),
                   in.TakeTrimmed(c.handle_from, c.handle_from + 11), {});
  } else {
    AcceptChatMember(in, out, c);
  }
}

// A pending gateway mail is the entry P7 built for a "MHSX400" sender.
bool GatewayMailPending(std::string_view header) {
  return header.size() == kCaptureLineWidth && ColumnsAre(header, 1, "       ") &&
         ColumnsAre(header, 8, "MHSX400");
}

constexpr Part kHeader = Part::Header;
constexpr Part kText = Part::Text;
constexpr Part kTitle = Part::Title;

// P0: the handle is at the end of the line that follows a board title.
bool ContinueBoardTitle(const RuleInput& in, Reads<kTitle> carried, Given& out,
                        Writes<kTitle>& next) {
  if (!carried.Title()) return false;
  // Only a log line read or delivered completes the title; the title waits otherwise.
  if (!in.FileRead() && !in.Online()) {
    out.NoMatch();
    return true;
  }
  const Taken last = LastColumns(text::Trim(in.line), 20);
  const std::string_view handle = text::Trim(last);
  std::string entry = WithHandle(*carried.Title(), handle, 86);
  next.SetTitle(std::nullopt);
  out.Accept(std::move(entry));
  return true;
}

// P1: two members per line, the second from column 40.
bool ChatTwoMembers(const RuleInput& in, Given& out) {
  constexpr ChatColumns kFirst{14, 1, 18};
  constexpr ChatColumns kSecond{53, 40, 57};
  if (in.Pasting()) {
    ChatMember(in, out, kFirst);
    return true;
  }
  // A refused first member (a blank handle included) drops the whole line.
  if (AcceptChatMember(in, out, kFirst, EntryChecks::ChatFirstMember) == Acceptance::Refused) {
    return true;
  }
  AcceptChatMember(in, out, kSecond);
  return true;
}

// P2: one member.
bool ChatOneMember(const RuleInput& in, Given& out) {
  ChatMember(in, out, {14, 1, 18});
  return true;
}

// P3: circle or club member list with the date of joining.
bool CircleMember(const RuleInput& in, Given& out) {
  const std::string_view l = in.line;
  const Taken id = in.Take(2, 9);
  const std::string_view handle = in.TakeTrimmed(23, 42);
  out.GiveOrAccept(id, handle,
                 {.id = id,
                  .handle = handle,
                  .date = text::ReadDate(text::Columns(l, 13, 20)),
                  .time = kBlankTime,
                  .label = Texts().pcv_circle});
  return true;
}

// P4: "#" board name line; the name follows the first full-width blank.
bool BoardName(const RuleInput& in, Reads<>, Given& out, Writes<kText>& next) {
  const std::string_view l = in.line;
  if (text::Columns(l, 1, 10).find('/') == std::string_view::npos) return false;
  if (in.Pasting()) {
    out.NoMatch();
    return true;
  }
  const auto blank = text::FindOnCharBoundary(l, text::kFullWidthBlank);
  const int from = blank ? static_cast<int>(*blank) + 3 : 2;
  next.SetText(in.TakeTrimmed(from, from + 21));
  return true;
}

// P5: "★タイトル (ID)  date time"; with HP/VAN the handle is on the next line.
bool BoardTitle(const RuleInput& in, Reads<kText> carried, Given& out,
                Writes<kHeader, kText, kTitle>& next) {
  const std::string_view l = in.line;
  const Taken id = in.Take(13, 20);
  const bool hp_van = in.hp_van;
  if (in.PasteId()) {
    std::string handle;
    if (hp_van) handle = text::Trim(LastColumns(text::Trim(text::CutBytes(FollowingLine(l), 80)), 20));
    if (handle.empty()) {
      out.GiveIdAlone(id, true);
    } else {
      out.GiveIdAndHandle(id, handle);
    }
    return true;
  }
  if (in.PasteHandle()) return true;
  // Made before the text it reads is cleared: as much of the board name as the label field
  // shows and one byte more, so that the field cuts it as it cuts the whole name.
  const std::string_view board = Texts().pcv_board;
  ShortText<kLabelWidth + 1> label;
  label.Append(board).Append(text::Columns(carried.Text(), 1, kLabelWidth + 1 - static_cast<int>(board.size())));
  const text::DateText date = text::ReadDate(text::Columns(l, 24, 31));
  const text::TimeText time = text::ReadTime(WithSeconds(text::Columns(l, 34, 38)));
  const EntryFields entry{.id = id, .date = date, .time = time, .label = label};
  // The title's handle line clears both texts once it comes.
  next.SetText("");
  if (hp_van) {
    std::string title;
    BuildCaptureLine(title, entry);
    next.SetHeader("");
    next.SetTitle(std::move(title));
    return true;
  }
  out.Accept(entry);
  return true;
}

// P6: "#" mail list line; its date and time serve the sender and receiver lines.
bool MailDateLine(const RuleInput& in, Reads<>, Given& out, Writes<kText>& next) {
  const std::string_view l = in.line;
  if (!text::ColumnIsNot(l, 27, 'D')) return false;
  if (in.FileRead()) {
    next.SetText(text::Columns(l, 19, 38));
  } else {
    out.NoMatch();
  }
  return true;
}

// P7: "発信者：" / "受信者：" with the ID at 9-16 and the handle at 23-34.
bool MailSenderOrReceiver(const RuleInput& in, Reads<kText> carried, Given& out,
                          Writes<kHeader, kText>& next) {
  const std::string_view l = in.line;
  const bool receiver = l.starts_with(Texts().receiver);
  if (!receiver && !l.starts_with(Texts().sender)) return false;
  const Taken id = in.Take(9, 16);
  const std::string_view handle = in.TakeTrimmed(23, 34);
  if (in.Pasting()) {
    out.GiveOrAccept(id, handle, {});
    return true;
  }
  const std::string_view when = carried.Text();
  const text::DateText date = text::ReadDate(text::Columns(when, 1, 8));
  const text::TimeText time = text::ReadTime(when.size() > 8 ? when.substr(when.size() - 8) : when);
  if (ColumnsAre(l, 9, "MHSX400")) {
    // Gateway mail: the "From: " line that follows names the sender.
    CaptureLineBytes header;
    BuildCaptureLine(header, {.id = id, .date = date, .time = time, .label = Texts().pcv_mail});
    next.SetHeader({header.data(), header.size()});
  } else {
    out.Accept({.id = id, .handle = handle, .date = date, .time = time, .label = Texts().pcv_mail});
  }
  if (receiver) next.SetText("");
  return true;
}

// P8: "From: " line of a gateway mail; completes the entry P7 left pending.
bool GatewayMailAddress(const RuleInput& in, Reads<kHeader> carried, Given& out,
                        Writes<kHeader>& next) {
  const std::string_view l = in.line;
  if (l.find('#') == std::string_view::npos) return false;
  // Without a pending gateway mail the header columns would be bytes of the address.
  if (in.Pasting() || !GatewayMailPending(carried.Header())) return true;
  const std::string_view header = carried.Header();
  const std::string_view rest = text::TrimRight(text::Columns(header, 38, 85));
  // The header is an entry line (83 columns): the entry is as long at most.
  ShortText<kCaptureLineWidth> entry;
  if (text::Trim(text::Columns(l, 7, 11)) == "NIFTY") {
    entry.Append("       ").AppendField(in.TakeTrimmed(13, 20), ledger::kIdWidth).Append(" ");
    entry.AppendField("MHS from NIFTY", ledger::kHandleWidth).Append(" ");
  } else {
    entry.Append(text::Columns(header, 1, 15)).Append(" ");
    entry.AppendField(in.TakeTrimmed(7, static_cast<int>(l.size())), ledger::kHandleWidth).Append(" ");
  }
  entry.Append(rest);
  next.SetHeader("");
  out.Accept(entry);
  return true;
}

// P9: "-------- [" chat line.
bool ChatDashed(const RuleInput& in, Given& out) {
  ChatMember(in, out, {14, 18, 27});
  return true;
}

// P10: the same, one column further in.
bool ChatDashedIndented(const RuleInput& in, Given& out) {
  ChatMember(in, out, {15, 19, 28});
  return true;
}

// P11 and P12 give a handle to paste and nothing else.
bool ChatHandleBracketed(const RuleInput& in, Given& out) {
  if (in.PasteId()) out.NoMatch();
  if (in.PasteHandle()) out.GiveHandle(in.TakeTrimmed(9, 20));
  return true;
}

bool ChatHandleDashed(const RuleInput& in, Given& out) {
  if (in.PasteId()) out.NoMatch();
  if (in.PasteHandle()) out.GiveHandle(in.TakeTrimmed(18, 29));
  return true;
}

// P13: software payment notice (tried last of all).
bool PaymentNotice(const RuleInput& in, Given& out) {
  const std::string_view l = in.line;
  const Taken id = in.Take(32, 39);
  if (in.PasteId()) out.GiveIdAlone(id, true);
  if (in.Pasting()) return true;
  out.Accept({.id = id,
            .date = text::ReadDate(text::Columns(l, 10, 17)),
            .time = in.Take(21, 28),
            .label = Texts().pcv_payment});
  return true;
}

constinit const RuleRow kRows[] = {
    Row<ChatTwoMembers>({"P1", {{{9, " ["}, {31, "【漢字】"}, {39, " "}, {48, " ["}, {52, ":"}, {56, ":"}}},
                         {"ABC12345 [ch 012:ハンドル一号 【漢字】 XYZ98765 [ch:034:ﾊﾝﾄﾞﾙ二号"}, {1, 40}}),
    Row<ChatOneMember>({"P2", {{{9, " ["}, {31, "【漢字】"}}}, {"ABC12345 [ch 012:ハンドル     【漢字】"}, {1}}),
    Row<CircleMember>({"P3", {{{10, "   "}, {15, "/"}, {18, "/"}, {21, "  "}}},
                       {" ABC12345   96/05/12  サークル会員"}, {2}}),
    Row<BoardName>({"P4", {{{1, "#"}}}, {"#PCV/BBS　テスト掲示板"}}),
    Row<BoardTitle>({"P5", {{{1, "★タイトル ("}, {21, ")  "}}}, {"★タイトル (QWE11111)  96/05/12  12:34 本文"}, {13}}),
    Row<MailDateLine>({"P6", {{{1, "#"}, {21, "/"}, {24, "/"}, {33, ":"}, {36, ":"}}},
                       {"# 0001            96/05/12    12:34:56"}}),
    // Both marks end in "者：", which is all the shape can ask.
    Row<MailSenderOrReceiver>({"P7", {{{5, "者："}}}, {"発信者：ABC12345      ハンドル", "受信者：XYZ98765      ハンドル"}, {9}}),
    Row<GatewayMailAddress>({"P8", {{{1, "From: "}}}, {"From: someone#pcvan"}}),
    Row<ChatDashed>({"P9", {{{1, "-------- ["}, {13, ":"}, {17, ":"}, {26, ":"}}}, {"-------- [12:034:ABC12345:ハンドル"}, {18}}),
    Row<ChatDashedIndented>({"P10", {{{2, "-------- ["}, {14, ":"}, {18, ":"}, {27, ":"}}},
                             {" -------- [12:034:ABC12345:ハンドル"}, {19}}),
    Row<ChatHandleBracketed>({"P11", {{{1, "["}, {4, ":"}, {8, ":"}, {21, "]"}}}, {"[01:234:ﾊﾝﾄﾞﾙ       ]"}}),
    Row<ChatHandleDashed>({"P12", {{{1, "--------"}, {10, "["}, {13, ":"}, {17, ":"}}}, {"-------- [01:234:ﾊﾝﾄﾞﾙ"}}),
    Row<PaymentNotice>({"P13", {{{7, "."}, {12, "/"}, {15, "/"}, {23, ":"}, {26, ":"}}, 32},
                        {"123456.  96/05/12   12:34:56   ABC12345"}, {32}, true}),
};

constinit const RuleRow kBoardTitleContinuation = Row<ContinueBoardTitle>({"P0", {}, {}});

}  // namespace

std::span<const RuleRow> PcVanRules() { return kRows; }

const RuleRow& BoardTitleContinuation() { return kBoardTitleContinuation; }

}  // namespace vorn::capture
