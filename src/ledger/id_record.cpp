#include "ledger/id_record.h"

#include "text/byte_text.h"
#include "text/date_text.h"

namespace vorn::ledger {

IdRecord IdRecord::Make(std::string_view id, std::string_view handle, std::string_view memo,
                        std::string_view group, std::string_view date) {
  IdRecord r;
  r.SetId(id);
  r.SetHandle(handle);
  r.SetMemo(memo);
  r.SetGroup(group);
  r.SetDate(date);
  return r;
}

IdRecord IdRecord::FromBytes(std::string_view b) {
  IdRecord r;
  size_t at = 0;
  auto take = [&](std::string& field, int width) {
    field = std::string(b.substr(at, static_cast<size_t>(width)));
    field.resize(static_cast<size_t>(width), ' ');
    at += static_cast<size_t>(width);
  };
  take(r.Id, kIdWidth);
  take(r.Handle, kHandleWidth);
  take(r.Memo, kMemoWidth);
  take(r.Group, kGroupWidth);
  take(r.Date, kDateWidth);
  return r;
}

std::string IdRecord::ToBytes() const {
  std::string b;
  b.reserve(kRecordSize);
  b += Id;
  b += Handle;
  b += Memo;
  b += Group;
  b += Date;
  return b;
}

void IdRecord::SetId(std::string_view v) { Id = text::FixedField(v, kIdWidth); }
void IdRecord::SetHandle(std::string_view v) { Handle = text::FixedField(v, kHandleWidth); }
void IdRecord::SetMemo(std::string_view v) { Memo = text::FixedField(v, kMemoWidth); }
void IdRecord::SetGroup(std::string_view v) { Group = text::FixedField(v, kGroupWidth); }
// A date that is not of the stamp's shape would later make a current ledger look like the
// old format; it is stored with all its parts blank instead.
void IdRecord::SetDate(std::string_view v) {
  Date = text::FixedField(v, kDateWidth);
  if (!text::HasDateStampShape(Date)) Date = std::string(text::kBlankDateStamp);
}

std::string_view IdRecord::TrimmedId() const { return text::Trim(Id); }
std::string_view IdRecord::TrimmedHandle() const { return text::Trim(Handle); }
std::string_view IdRecord::TrimmedMemo() const { return text::Trim(Memo); }
std::string_view IdRecord::TrimmedGroup() const { return text::Trim(Group); }

}  // namespace vorn::ledger
