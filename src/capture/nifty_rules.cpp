// NIFTY-Serve: forum headers, conferences, CB jobs, bulletin boards, mail lists, home-page
// guest books, software payments.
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

using text::ColumnIs;
using text::ColumnIsBlank;
using text::ColumnIsNot;
using text::ColumnsAre;
using text::kBlankDate;
using text::kBlankTime;

constexpr int kForumFrontWidth = 36;

// The front part of a forum entry: mark, blank number, ID and handle.
void PutForumFront(std::string& front, std::string_view id, std::string_view handle) {
  front.assign("       ");
  AppendField(front, id, ledger::kIdWidth);
  front.push_back(' ');
  AppendField(front, handle, ledger::kHandleWidth);
}

bool IsForumFront(std::string_view s) {
  return s.size() == kForumFrontWidth && s.starts_with("       ");
}

// A forum list line (N3, N4): its ID and handle wait for the message header (N5).
void RememberForumEntry(LineParse& p, int id_from, int handle_from) {
  const std::string id = p.Take(id_from, id_from + 7);
  const std::string_view handle = p.TakeTrimmed(handle_from, handle_from + 16);
  if (p.PasteId()) {
    p.GiveIdAndHandle(id, handle);
  } else if (p.PasteHandle()) {
    p.GiveHandle(handle);
  } else {
    // The list line itself is never an entry.
    PutForumFront(p.state.PendingText, id, handle);
  }
}

std::string RoomLabel(std::string_view room) {
  return Texts().nif_prefix + std::string(room) + Texts().nif_room_suffix;
}

// The label of a forum message from the remembered room header.
std::string ForumLabel(std::string_view line, std::string_view header) {
  const std::string_view room = text::Trim(text::Columns(line, 2, 3));
  if (header.starts_with("-")) {
    const auto mes = FindOnCharBoundary(header, "MES(");
    const int p = mes ? static_cast<int>(*mes) + 1 : 0;
    if (!mes || room != text::Trim(text::Columns(header, p + 4, p + 5))) return RoomLabel(room);
    std::string label = Texts().nif_prefix;
    label.append(text::Trim(TakeColumns(header, p + 8, p + 29)));
    if (label.ends_with('-')) {
      label = text::Trim(text::CutBytes(label, static_cast<int>(label.size()) - 10));
    }
    return label;
  }
  if (text::Columns(line, 2, 3) != text::Columns(header, 9, 10)) return RoomLabel(room);
  std::string label = Texts().nif_prefix;
  label.append(text::Trim(TakeColumns(header, 13, 34)));
  if (const auto count = FindOnCharBoundary(label, Texts().message_count)) {
    label = text::Trim(std::string_view(label).substr(0, *count));
  }
  return label;
}

// N7-N9: "－ JOB番号" and full-width digits, the ID in parentheses.
struct JobColumns {
  int number_to;
  int open_paren;
};

constexpr JobColumns kThreeDigits{16, 27};
constexpr JobColumns kTwoDigits{14, 25};
constexpr JobColumns kOneDigit{12, 23};

constexpr LineShape JobShape(JobColumns c) {
  return LineShape({{1, "－ JOB番号"}, {c.open_paren, "("}, {c.open_paren + 9, ")"}});
}

bool CbJob(LineParse& p, JobColumns c) {
  const std::string_view l = p.line;
  const std::string id = p.Take(c.open_paren + 1, c.open_paren + 8);
  if (p.PasteId()) p.GiveIdAlone(id, false);
  if (p.Pasting()) return true;
  const std::string number =
      FullWidthDigitsToNumber(text::Trim(text::Columns(l, 11, c.number_to)));
  p.Accept({.number = number, .id = id, .date = kBlankDate, .time = kBlankTime,
            .label = Texts().nif_cb});
  return true;
}

std::string WithSeconds(std::string hh_mm) { return hh_mm + ":00"; }

}  // namespace

// N1: "- ... MES(nn) name ... -".
static bool ForumHeaderDashed(LineParse& p) {
  const std::string_view l = p.line;
  if (!(l.ends_with('-') && ContainsText(l, "MES("))) return false;
  if (p.Pasting()) {
    p.NoMatch();
  } else {
    p.state.PendingHeader = l;
  }
  return true;
}
extern constinit const NamedRule kForumHeaderDashed{"N1", {{{1, "- "}}}, ForumHeaderDashed,
    {"- MES(01) テストフォーラム -------------------"}, {}, {0, state_part::kPendingHeader}};

// N2: "－会議室nn  name ... 発言数 ... 未読".
static bool ForumHeaderRoom(LineParse& p) {
  const std::string_view l = p.line;
  const bool header = ContainsText(l, Texts().message_count) && ContainsText(l, Texts().unread);
  if (header && p.Pasting()) p.NoMatch();
  if (header && !p.Pasting()) p.state.PendingHeader = l;
  // Any other such line would reach the common path, which refuses it (column 7 is part of
  // "－会議室"); pasted, it is returned unchanged.
  return true;
}
extern constinit const NamedRule kForumHeaderRoom{"N2", {{{1, "－会議室"}}}, ForumHeaderRoom,
    {"－会議室01  テスト会議室          発言数 10 未読 2"}, {}, {0, state_part::kPendingHeader}};

// N3: forum message list line.
static bool ForumListLine(LineParse& p) {
  RememberForumEntry(p, 13, 23);
  return true;
}
// The list lines name the ID their message header's entry will look up.
extern constinit const NamedRule kForumListLine{"N3", {{{6, "/"}, {12, " "}}, 23}, ForumListLine, {"    1/00012 ABC12345  フォーラム太郎"}, {13}, {0, state_part::kPendingText}};

// N4: the same with a short number.
static bool ForumListLineShort(LineParse& p) {
  RememberForumEntry(p, 11, 21);
  return true;
}
extern constinit const NamedRule kForumListLineShort{"N4", {{{4, "/"}, {8, "   "}}, 21}, ForumListLineShort,
    {"  1/001   ABC12345  フォーラム花子"}, {11}, {0, state_part::kPendingText}};

// N5: "(nn)   yy/mm/dd hh:mm" completes the remembered front part.
static bool ForumMessageHeader(LineParse& p) {
  const std::string_view l = p.line;
  if (p.Pasting()) {
    p.NoMatch();
    return true;
  }
  // Without a front part from N3/N4 the ID columns would be bytes of some other text.
  if (!IsForumFront(p.state.PendingText)) return true;
  std::string entry = std::move(p.state.PendingText);
  p.state.PendingText.clear();
  entry.reserve(kCaptureLineWidth);
  entry.append(" ").append(text::ReadDate(text::Columns(l, 8, 15)));
  entry.append(" ").append(text::ReadTime(WithSeconds(std::string(text::Columns(l, 17, 21)))));
  entry.push_back(' ');
  AppendField(entry, text::Trim(ForumLabel(l, p.state.PendingHeader)), kLabelWidth);
  p.Accept(std::move(entry));
  return true;
}
extern constinit const NamedRule kForumMessageHeader{"N5", {{{1, "("}, {4, ")   "}, {10, "/"}, {13, "/"}, {19, ":"}}}, ForumMessageHeader, {"(01)   96/05/12 12:34"}, {}, {state_part::kPendingHeader | state_part::kPendingText, state_part::kPendingText}};

// N6: CB or real-time conference member line.
static bool Conference(LineParse& p) {
  const std::string_view l = p.line;
  if (!(ColumnIsNot(l, 1, 'J') && ColumnIsNot(l, 4, ' ') && ColumnIsNot(l, 9, ' ') &&
        ColumnIsNot(l, 12, ' '))) {
    return false;
  }
  const std::string id = p.Take(12, 19);
  const std::string_view handle = p.TakeTrimmed(21, 40);
  p.GiveOrAccept(id, handle,
                 {.number = p.Take(2, 4),
                  .id = id,
                  .handle = handle,
                  .date = kBlankDate,
                  .time = kBlankTime,
                  .label = Texts().nif_cb});
  return true;
}
extern constinit const NamedRule kConference{"N6", {{{5, " "}, {11, " "}, {20, " "}}}, Conference, {" 012 CH01  ABC12345 会議ハンドル"}, {12}, kLineOnly};

static bool CbJobThreeDigits(LineParse& p) { return CbJob(p, kThreeDigits); }
extern constinit const NamedRule kCbJobThreeDigits{"N7", JobShape(kThreeDigits), CbJobThreeDigits,
    {"－ JOB番号１２３          (ABC12345)"}, {28}, kLineOnly};
static bool CbJobTwoDigits(LineParse& p) { return CbJob(p, kTwoDigits); }
extern constinit const NamedRule kCbJobTwoDigits{"N8", JobShape(kTwoDigits), CbJobTwoDigits, {"－ JOB番号１２          (ABC12345)"}, {26}, kLineOnly};
static bool CbJobOneDigit(LineParse& p) { return CbJob(p, kOneDigit); }
extern constinit const NamedRule kCbJobOneDigit{"N9", JobShape(kOneDigit), CbJobOneDigit, {"－ JOB番号５          (ABC12345)"}, {24}, kLineOnly};

// N10: bulletin-board entry; its handle follows on the next line (N11).
static bool BulletinEntry(LineParse& p) {
  const std::string_view l = p.line;
  if (!(ColumnIsNot(l, 3, ' ') && ColumnIsNot(l, 7, ' '))) return false;
  const std::string id = p.Take(7, 14);
  if (p.PasteId()) {
    const std::string handle(text::Trim(TakeColumns(FollowingLine(l), 7, 24)));
    if (handle.empty()) {
      p.GiveIdAlone(id, true);
    } else {
      p.GiveIdAndHandle(id, handle);
    }
  }
  if (p.Pasting()) return true;
  CaptureState& st = p.state;
  st.BulletinHandlePending = 0;
  st.BulletinEntry = BuildCaptureLine("", id, "", text::ReadMonthDay(text::Columns(l, 17, 21)),
                                      kBlankTime, Texts().nif_bulletin);
  st.BulletinListedLine.clear();
  if (p.Accept(st.BulletinEntry) == Acceptance::Listed) {
    const CaptureList& list = p.Online() ? p.ctx.online_list : p.ctx.capture_list;
    st.BulletinListedLine = list.Line(list.Count() - 1);
  } else {
    st.BulletinEntry.clear();
  }
  return true;
}
extern constinit const NamedRule kBulletinEntry{"N10", {{{4, "   "}, {15, "  "}, {19, "/"}, {30, " "}}}, BulletinEntry, {"001   NIF00001  05/12 12:34   タイトル"}, {7}, {state_part::kBulletin, state_part::kPendingText | state_part::kBulletin}};

// N11: "      handle ... 検索キー：" completes the bulletin entry listed just before.
static bool BulletinHandle(LineParse& p) {
  const std::string_view l = p.line;
  if (!ColumnIsNot(l, 7, ' ')) return false;
  if (p.Pasting()) return true;
  CaptureState& st = p.state;
  const std::string handle = text::FixedField(p.Take(7, 24), ledger::kHandleWidth);

  if (p.mode == call_mode::kFileMerge && st.BulletinHandlePending == 1) {
    // The ID was merged into an earlier line: fill that line's handle.
    CaptureList& list = p.ctx.capture_list;
    if (list.Count() == 0) return true;
    const auto k = list.FirstWithId(text::Trim(st.PendingText));
    // HasHandle, not the line itself: the line lies far back in a long list.
    if (k && !list.HasHandle(*k)) {
      list.Replace(*k, WithHandle(list.Line(*k), handle, 84));
      st.PendingText.clear();
      st.BulletinHandlePending = 0;
    }
    return true;
  }

  // Only the entry of the bulletin line listed just before is completed, from the entry as
  // it was built (its list line may be shortened online).
  CaptureList& list = p.Online() ? p.ctx.online_list : p.ctx.capture_list;
  if (st.BulletinEntry.empty() || list.Count() == 0 ||
      list.Line(list.Count() - 1) != st.BulletinListedLine) {
    return true;
  }
  std::string entry = WithHandle(st.BulletinEntry, handle, 86);
  list.RemoveLast();
  st.BulletinEntry.clear();
  st.BulletinListedLine.clear();
  p.Accept(std::move(entry));
  return true;
}
extern constinit const NamedRule kBulletinHandle{"N11", {{{1, "      "}, {25, "検索キー："}}}, BulletinHandle, {"      掲示板ハンドル    検索キー："}, {}, {state_part::kBulletin, state_part::kPendingText | state_part::kBulletin}};

// N12: mail list; "PCV>" marks mail from PC-VAN through the gateway.
static bool MailList(LineParse& p) {
  const std::string_view l = p.line;
  if (!(ColumnIsBlank(l, 4) || ColumnIs(l, 4, '#'))) return false;
  const std::string_view handle = p.TakeTrimmed(5, 22);
  const bool from_pcvan = ColumnsAre(l, 23, "PCV>");
  p.GiveOrAccept(p.Take(23, 30), handle,
                 {.id = from_pcvan ? p.Take(27, 34) : p.Take(23, 30),
                  .handle = from_pcvan ? std::string_view("MHS from PCVAN") : handle,
                  .date = text::ReadDate(text::Columns(l, 41, 48)),
                  .time = WithSeconds(p.Take(50, 54)),
                  .label = Texts().nif_mail});
  return true;
}
extern constinit const NamedRule kMailList{"N12", {{{22, " "}, {43, "/"}, {46, "/"}, {49, " "}, {52, ":"}}}, MailList,
    {"  1 メールハンドル    ABC12345 件名     96/05/12 12:34",
     "  1 転送              PCV>XYZ98765      96/05/12 12:34"}, {23, 27}, kLineOnly};

// N13: mail list, second layout.
static bool MailListSecond(LineParse& p) {
  const std::string_view l = p.line;
  const std::string id = p.Take(23, 30);
  const std::string_view handle = p.TakeTrimmed(37, 54);
  p.GiveOrAccept(id, handle,
                 {.id = id,
                  .handle = handle,
                  .date = text::ReadMonthDay(text::Columns(l, 1, 5)),
                  .time = WithSeconds(p.Take(15, 19)),
                  .label = Texts().nif_mail});
  return true;
}
extern constinit const NamedRule kMailListSecond{"N13", {{{3, "/"}, {11, "/"}, {17, ":"}}, 23}, MailListSecond,
    {"05/12 1996/05 12:34   ABC12345      メール二郎"}, {23}, kLineOnly};

// N14: mail list, third layout.
static bool MailListThird(LineParse& p) {
  const std::string_view l = p.line;
  const std::string id = p.Take(9, 16);
  const std::string_view handle = p.TakeTrimmed(19, 35);
  p.GiveOrAccept(id, handle,
                 {.id = id,
                  .handle = handle,
                  .date = text::ReadMonthDay(text::Columns(l, 1, 5)),
                  .time = kBlankTime,
                  .label = Texts().nif_mail});
  return true;
}
extern constinit const NamedRule kMailListThird{"N14", {{{3, "/"}, {6, "   "}, {17, "  "}}}, MailListThird, {"05/12   ABC12345  メール三郎"}, {9}, kLineOnly};

// N15: home-page guest line "[yy/mm/dd hh:mm]" with the handle at 38-77 (HP/VAN).
static bool HomePageWithHandle(LineParse& p) {
  const std::string_view l = p.line;
  const std::string id = p.Take(24, 31);
  const bool hp_van = p.ctx.options.HpVan == 1;
  const std::string handle =
      hp_van ? std::string(text::Trim(LastColumns(p.TakeTrimmed(38, 77), 20))) : std::string();
  if (p.PasteId()) {
    if (hp_van) {
      p.GiveIdAndHandle(id, handle);
    } else {
      p.GiveIdAlone(id, true);
    }
  }
  if (p.Pasting()) return true;
  p.Accept({.id = id,
            .handle = handle,
            .date = text::ReadDate(text::Columns(l, 7, 14)),
            .time = WithSeconds(p.Take(16, 20)),
            .label = Texts().nif_home_page});
  return true;
}
extern constinit const NamedRule kHomePageWithHandle{"N15", {{{6, "["}, {9, "/"}, {12, "/"}, {15, " "}, {18, ":"}, {21, "]"}}, 24}, HomePageWithHandle,
    {"00001[96/05/12 12:34]  ABC12345      ホームページ来訪者"}, {24}, kLineOnly};

// N16: home-page guest line without a handle.
static bool HomePageWithoutHandle(LineParse& p) {
  const std::string_view l = p.line;
  const std::string id = p.Take(1, 8);
  if (p.PasteId()) p.GiveIdAlone(id, true);
  if (p.Pasting()) return true;
  p.Accept({.id = id,
            .date = text::ReadDate(text::Columns(l, 13, 20)),
            .time = p.Take(22, 29),
            .label = Texts().nif_home_page});
  return true;
}
extern constinit const NamedRule kHomePageWithoutHandle{"N16", {{{12, " "}, {15, "/"}, {18, "/"}, {21, " "}, {24, ":"}, {27, ":"}, {30, " "}}}, HomePageWithoutHandle,
    {"ABC12345    96/05/12 12:34:56 xx"}, {1}, kLineOnly};

// N17: software payment line.
static bool SoftwarePayment(LineParse& p) {
  const std::string_view l = p.line;
  const std::string id = p.Take(27, 34);
  const std::string_view handle = p.TakeTrimmed(37, 54);
  p.GiveOrAccept(id, handle,
                 {.id = id,
                  .handle = handle,
                  .date = text::ReadMonthDay(text::Columns(l, 1, 5)),
                  .time = p.Take(7, 14),
                  .label = Texts().nif_payment + p.Take(56, 69)});
  return true;
}
extern constinit const NamedRule kSoftwarePayment{"N17", {{{3, "/"}, {9, ":"}, {12, ":"}, {24, "0"}, {60, "-"}, {65, "-"}}}, SoftwarePayment,
    {"05/12 12:34:56         0  ABC12345  送金者ハンドル     1234-5678-90"}, {27}, kLineOnly};

}  // namespace vorn::capture
