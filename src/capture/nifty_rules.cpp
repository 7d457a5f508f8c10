// NIFTY-Serve: forum headers, conferences, CB jobs, bulletin boards, mail lists, home-page
// guest books, software payments.
#include <algorithm>
#include <array>

#include "capture/capture_line.h"
#include "capture/capture_rules.h"
#include "capture/capture_texts.h"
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

// The front part of a forum entry, columns 1-36 of its line: mark, blank number, ID at 8 and
// handle at 17. Made on the stack: a forum's list lines are many.
using ForumFront = std::array<char, kForumFrontWidth>;
constexpr size_t kFrontIdAt = 7;
constexpr size_t kFrontHandleAt = 16;

std::string_view PutForumFront(ForumFront& front, std::string_view id, std::string_view handle) {
  front.fill(' ');
  PutField(front.data() + kFrontIdAt, id, ledger::kIdWidth);
  PutField(front.data() + kFrontHandleAt, handle, ledger::kHandleWidth);
  return {front.data(), front.size()};
}

bool IsForumFront(std::string_view s) {
  return s.size() == kForumFrontWidth && s.starts_with("       ");
}

// A forum list line (N3, N4): its ID and handle wait for the message header (N5).
void RememberForumEntry(const RuleInput& in, Given& out, Writes<Part::Text>& next, int id_from,
                        int handle_from) {
  const Taken id = in.Take(id_from, id_from + 7);
  const std::string_view handle = in.TakeTrimmed(handle_from, handle_from + 16);
  if (in.PasteId()) {
    out.GiveIdAndHandle(id, handle);
  } else if (in.PasteHandle()) {
    out.GiveHandle(handle);
  } else {
    // The list line itself is never an entry.
    ForumFront front;
    next.SetText(PutForumFront(front, id, handle));
  }
}

// A forum message's label: the prefix and at most a room's two columns and its suffix, or
// the prefix and a name of some twenty columns.
using ForumLabelText = ShortText<kLabelWidth + Taken::kCapacity>;

ForumLabelText RoomLabel(std::string_view room) {
  ForumLabelText label;
  label.Append(Texts().nif_prefix).Append(room).Append(Texts().nif_room_suffix);
  return label;
}

ForumLabelText Labelled(std::string_view name) {
  ForumLabelText label;
  label.Append(name);
  return label;
}

// The label of a forum message from the remembered room header.
ForumLabelText ForumLabel(std::string_view line, std::string_view header) {
  const std::string_view room = text::Trim(text::Columns(line, 2, 3));
  ForumLabelText label;
  if (header.starts_with("-")) {
    const auto mes = text::FindOnCharBoundary(header, "MES(");
    const int p = mes ? static_cast<int>(*mes) + 1 : 0;
    if (!mes || room != text::Trim(text::Columns(header, p + 4, p + 5))) return RoomLabel(room);
    label.Append(Texts().nif_prefix).Append(text::Trim(TakeColumns(header, p + 8, p + 29)));
    const std::string_view made = label;
    if (made.ends_with('-')) {
      return Labelled(text::Trim(text::CutBytes(made, static_cast<int>(made.size()) - 10)));
    }
    return label;
  }
  if (text::Columns(line, 2, 3) != text::Columns(header, 9, 10)) return RoomLabel(room);
  label.Append(Texts().nif_prefix).Append(text::Trim(TakeColumns(header, 13, 34)));
  const std::string_view made = label;
  if (const auto count = text::FindOnCharBoundary(made, Texts().message_count)) {
    return Labelled(text::Trim(made.substr(0, *count)));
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

bool CbJob(const RuleInput& in, Given& out, JobColumns c) {
  const std::string_view l = in.line;
  const Taken id = in.Take(c.open_paren + 1, c.open_paren + 8);
  if (in.PasteId()) out.GiveIdAlone(id, false);
  if (in.Pasting()) return true;
  const auto number = FullWidthDigitsToNumber(text::Trim(text::Columns(l, 11, c.number_to)));
  out.Accept({.number = number, .id = id, .date = kBlankDate, .time = kBlankTime,
            .label = Texts().nif_cb});
  return true;
}

constexpr Part kHeader = Part::Header;
constexpr Part kText = Part::Text;

// N1: "- ... MES(nn) name ... -".
bool ForumHeaderDashed(const RuleInput& in, Reads<>, Given& out, Writes<kHeader>& next) {
  const std::string_view l = in.line;
  if (!(l.ends_with('-') && text::ContainsText(l, "MES("))) return false;
  if (in.Pasting()) {
    out.NoMatch();
  } else {
    next.SetHeader(l);
  }
  return true;
}

// N2: "－会議室nn  name ... 発言数 ... 未読".
bool ForumHeaderRoom(const RuleInput& in, Reads<>, Given& out, Writes<kHeader>& next) {
  const std::string_view l = in.line;
  const bool header = text::ContainsText(l, Texts().message_count) && text::ContainsText(l, Texts().unread);
  if (header && in.Pasting()) out.NoMatch();
  if (header && !in.Pasting()) next.SetHeader(l);
  // Any other such line would reach the common path, which refuses it (column 7 is part of
  // "－会議室"); pasted, it is returned unchanged.
  return true;
}

// N3: forum message list line.
bool ForumListLine(const RuleInput& in, Reads<>, Given& out, Writes<kText>& next) {
  RememberForumEntry(in, out, next, 13, 23);
  return true;
}

// N4: the same with a short number.
bool ForumListLineShort(const RuleInput& in, Reads<>, Given& out, Writes<kText>& next) {
  RememberForumEntry(in, out, next, 11, 21);
  return true;
}

// N5: "(nn)   yy/mm/dd hh:mm" completes the remembered front part.
bool ForumMessageHeader(const RuleInput& in, Reads<kHeader, kText> carried, Given& out,
                        Writes<kText>& next) {
  const std::string_view l = in.line;
  if (in.Pasting()) {
    out.NoMatch();
    return true;
  }
  // Without a front part from N3/N4 the ID columns would be bytes of some other text.
  if (!IsForumFront(carried.Text())) return true;
  // The front's fields stand in the entry's columns as they are.
  ForumFront front;
  std::copy_n(carried.Text().data(), front.size(), front.data());
  next.SetText("");
  const std::string_view kept(front.data(), front.size());
  const text::DateText date = text::ReadDate(text::Columns(l, 8, 15));
  const text::TimeText time = text::ReadTime(WithSeconds(text::Columns(l, 17, 21)));
  const ForumLabelText label = ForumLabel(l, carried.Header());
  out.Accept({.id = kept.substr(kFrontIdAt, ledger::kIdWidth),
              .handle = kept.substr(kFrontHandleAt, ledger::kHandleWidth),
              .date = date,
              .time = time,
              .label = text::Trim(label)});
  return true;
}

// N6: CB or real-time conference member line.
bool Conference(const RuleInput& in, Given& out) {
  const std::string_view l = in.line;
  if (!(ColumnIsNot(l, 1, 'J') && ColumnIsNot(l, 4, ' ') && ColumnIsNot(l, 9, ' ') &&
        ColumnIsNot(l, 12, ' '))) {
    return false;
  }
  const Taken id = in.Take(12, 19);
  const std::string_view handle = in.TakeTrimmed(21, 40);
  out.GiveOrAccept(id, handle,
                 {.number = in.Take(2, 4),
                  .id = id,
                  .handle = handle,
                  .date = kBlankDate,
                  .time = kBlankTime,
                  .label = Texts().nif_cb});
  return true;
}

bool CbJobThreeDigits(const RuleInput& in, Given& out) { return CbJob(in, out, kThreeDigits); }
bool CbJobTwoDigits(const RuleInput& in, Given& out) { return CbJob(in, out, kTwoDigits); }
bool CbJobOneDigit(const RuleInput& in, Given& out) { return CbJob(in, out, kOneDigit); }

// N10: bulletin-board entry; its handle follows on the next line (N11).
bool BulletinEntry(const RuleInput& in, InOrder& state, Given& out) {
  const std::string_view l = in.line;
  if (!(ColumnIsNot(l, 3, ' ') && ColumnIsNot(l, 7, ' '))) return false;
  const Taken id = in.Take(7, 14);
  if (in.PasteId()) {
    const std::string handle(text::Trim(TakeColumns(FollowingLine(l), 7, 24)));
    if (handle.empty()) {
      out.GiveIdAlone(id, true);
    } else {
      out.GiveIdAndHandle(id, handle);
    }
  }
  if (in.Pasting()) return true;
  state.SetBulletinHandlePending(0);
  // Built on the stack: only a listed entry is kept for its handle line.
  CaptureLineBytes built;
  BuildCaptureLine(built, {.id = id,
                           .date = text::ReadMonthDay(text::Columns(l, 17, 21)),
                           .time = kBlankTime,
                           .label = Texts().nif_bulletin});
  const std::string_view entry(built.data(), built.size());
  state.SetBulletin(std::nullopt);
  if (out.Accept(entry) == Acceptance::Listed) {
    state.SetBulletin(BulletinListing{std::string(entry), std::string(state.list.Line(state.list.Count() - 1))});
  }
  return true;
}

// N11: "      handle ... 検索キー：" completes the bulletin entry listed just before.
bool BulletinHandle(const RuleInput& in, InOrder& state, Given& out) {
  const std::string_view l = in.line;
  if (!ColumnIsNot(l, 7, ' ')) return false;
  if (in.Pasting()) return true;
  CaptureList& list = state.list;
  ShortText<ledger::kHandleWidth> handle;
  handle.AppendField(in.Take(7, 24), ledger::kHandleWidth);

  if (in.mode == ParseMode::Merge && state.BulletinHandlePending() == 1) {
    // The ID was merged into an earlier line: fill that line's handle.
    if (list.Count() == 0) return true;
    const auto k = list.FirstWithId(text::Trim(state.PendingText()));
    // HasHandle, not the line itself: the line lies far back in a long list.
    if (k && !list.HasHandle(*k)) {
      list.Replace(*k, WithHandle(list.Line(*k), handle, 84));
      state.ClearPendingText();
      state.SetBulletinHandlePending(0);
    }
    return true;
  }

  // Only the entry of the bulletin line listed just before is completed, from the entry as
  // it was built (its list line may be shortened online).
  const std::optional<BulletinListing>& bulletin = state.Bulletin();
  if (!bulletin || list.Count() == 0 || list.Line(list.Count() - 1) != bulletin->listed_line) {
    return true;
  }
  std::string entry = WithHandle(bulletin->entry, handle, 86);
  list.RemoveLast();
  state.SetBulletin(std::nullopt);
  out.Accept(std::move(entry));
  return true;
}

// N12: mail list; "PCV>" marks mail from PC-VAN through the gateway.
bool MailList(const RuleInput& in, Given& out) {
  const std::string_view l = in.line;
  if (!(ColumnIsBlank(l, 4) || ColumnIs(l, 4, '#'))) return false;
  const std::string_view handle = in.TakeTrimmed(5, 22);
  const bool from_pcvan = ColumnsAre(l, 23, "PCV>");
  out.GiveOrAccept(in.Take(23, 30), handle,
                 {.id = from_pcvan ? in.Take(27, 34) : in.Take(23, 30),
                  .handle = from_pcvan ? std::string_view("MHS from PCVAN") : handle,
                  .date = text::ReadDate(text::Columns(l, 41, 48)),
                  .time = WithSeconds(in.Take(50, 54)),
                  .label = Texts().nif_mail});
  return true;
}

// N13: mail list, second layout.
bool MailListSecond(const RuleInput& in, Given& out) {
  const std::string_view l = in.line;
  const Taken id = in.Take(23, 30);
  const std::string_view handle = in.TakeTrimmed(37, 54);
  out.GiveOrAccept(id, handle,
                 {.id = id,
                  .handle = handle,
                  .date = text::ReadMonthDay(text::Columns(l, 1, 5)),
                  .time = WithSeconds(in.Take(15, 19)),
                  .label = Texts().nif_mail});
  return true;
}

// N14: mail list, third layout.
bool MailListThird(const RuleInput& in, Given& out) {
  const std::string_view l = in.line;
  const Taken id = in.Take(9, 16);
  const std::string_view handle = in.TakeTrimmed(19, 35);
  out.GiveOrAccept(id, handle,
                 {.id = id,
                  .handle = handle,
                  .date = text::ReadMonthDay(text::Columns(l, 1, 5)),
                  .time = kBlankTime,
                  .label = Texts().nif_mail});
  return true;
}

// N15: home-page guest line "[yy/mm/dd hh:mm]" with the handle at 38-77 (HP/VAN).
bool HomePageWithHandle(const RuleInput& in, Given& out) {
  const std::string_view l = in.line;
  const Taken id = in.Take(24, 31);
  const bool hp_van = in.hp_van;
  const Taken last = hp_van ? LastColumns(in.TakeTrimmed(38, 77), 20) : Taken();
  const std::string_view handle = text::Trim(last);
  if (in.PasteId()) {
    if (hp_van) {
      out.GiveIdAndHandle(id, handle);
    } else {
      out.GiveIdAlone(id, true);
    }
  }
  if (in.Pasting()) return true;
  out.Accept({.id = id,
            .handle = handle,
            .date = text::ReadDate(text::Columns(l, 7, 14)),
            .time = WithSeconds(in.Take(16, 20)),
            .label = Texts().nif_home_page});
  return true;
}

// N16: home-page guest line without a handle.
bool HomePageWithoutHandle(const RuleInput& in, Given& out) {
  const std::string_view l = in.line;
  const Taken id = in.Take(1, 8);
  if (in.PasteId()) out.GiveIdAlone(id, true);
  if (in.Pasting()) return true;
  out.Accept({.id = id,
            .date = text::ReadDate(text::Columns(l, 13, 20)),
            .time = in.Take(22, 29),
            .label = Texts().nif_home_page});
  return true;
}

// N17: software payment line.
bool SoftwarePayment(const RuleInput& in, Given& out) {
  const std::string_view l = in.line;
  const Taken id = in.Take(27, 34);
  const std::string_view handle = in.TakeTrimmed(37, 54);
  ShortText<kLabelWidth + Taken::kCapacity> label;
  label.Append(Texts().nif_payment).Append(in.Take(56, 69));
  out.GiveOrAccept(id, handle,
                 {.id = id,
                  .handle = handle,
                  .date = text::ReadMonthDay(text::Columns(l, 1, 5)),
                  .time = in.Take(7, 14),
                  .label = label});
  return true;
}

constinit const RuleRow kRows[] = {
    Row<ForumHeaderDashed>({"N1", {{{1, "- "}}}, {"- MES(01) テストフォーラム -------------------"}}),
    Row<ForumHeaderRoom>({"N2", {{{1, "－会議室"}}}, {"－会議室01  テスト会議室          発言数 10 未読 2"}}),
    // The list lines name the ID their message header's entry will look up.
    Row<ForumListLine>({"N3", {{{6, "/"}, {12, " "}}, 23}, {"    1/00012 ABC12345  フォーラム太郎"}, {13}}),
    Row<ForumListLineShort>({"N4", {{{4, "/"}, {8, "   "}}, 21}, {"  1/001   ABC12345  フォーラム花子"}, {11}}),
    Row<ForumMessageHeader>({"N5", {{{1, "("}, {4, ")   "}, {10, "/"}, {13, "/"}, {19, ":"}}}, {"(01)   96/05/12 12:34"}}),
    Row<Conference>({"N6", {{{5, " "}, {11, " "}, {20, " "}}}, {" 012 CH01  ABC12345 会議ハンドル"}, {12}}),
    Row<CbJobThreeDigits>({"N7", JobShape(kThreeDigits), {"－ JOB番号１２３          (ABC12345)"}, {28}}),
    Row<CbJobTwoDigits>({"N8", JobShape(kTwoDigits), {"－ JOB番号１２          (ABC12345)"}, {26}}),
    Row<CbJobOneDigit>({"N9", JobShape(kOneDigit), {"－ JOB番号５          (ABC12345)"}, {24}}),
    Row<BulletinEntry>({"N10", {{{4, "   "}, {15, "  "}, {19, "/"}, {30, " "}}}, {"001   NIF00001  05/12 12:34   タイトル"}, {7}}),
    Row<BulletinHandle>({"N11", {{{1, "      "}, {25, "検索キー："}}}, {"      掲示板ハンドル    検索キー："}}),
    Row<MailList>({"N12", {{{22, " "}, {43, "/"}, {46, "/"}, {49, " "}, {52, ":"}}},
                   {"  1 メールハンドル    ABC12345 件名     96/05/12 12:34",
                    "  1 転送              PCV>XYZ98765      96/05/12 12:34"},
                   {23, 27}}),
    Row<MailListSecond>({"N13", {{{3, "/"}, {11, "/"}, {17, ":"}}, 23}, {"05/12 1996/05 12:34   ABC12345      メール二郎"}, {23}}),
    Row<MailListThird>({"N14", {{{3, "/"}, {6, "   "}, {17, "  "}}}, {"05/12   ABC12345  メール三郎"}, {9}}),
    Row<HomePageWithHandle>({"N15", {{{6, "["}, {9, "/"}, {12, "/"}, {15, " "}, {18, ":"}, {21, "]"}}, 24},
                             {"00001[96/05/12 12:34]  ABC12345      ホームページ来訪者"}, {24}}),
    Row<HomePageWithoutHandle>({"N16", {{{12, " "}, {15, "/"}, {18, "/"}, {21, " "}, {24, ":"}, {27, ":"}, {30, " "}}},
                                {"ABC12345    96/05/12 12:34:56 xx"}, {1}}),
    Row<SoftwarePayment>({"N17", {{{3, "/"}, {9, ":"}, {12, ":"}, {24, "0"}, {60, "-"}, {65, "-"}}},
                          {"05/12 12:34:56         0  ABC12345  送金者ハンドル     1234-5678-90"}, {27}}),
};

}  // namespace

std::span<const RuleRow> NiftyRules() { return kRows; }

}  // namespace vorn::capture
