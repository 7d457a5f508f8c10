#include "ledger/id_record.h"

#include <algorithm>

#include "text/byte_text.h"
#include "text/date_text.h"

namespace vorn::ledger {

IdRecord::IdRecord() {
  bytes_.fill(' ');
  SetGroup("0");
  SetField(kDateAt, kDateWidth, text::kBlankDateStamp);
}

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

// Not made blank first: a ledger's load reads every record of its file through here, and
// the blank record's fields cost more than the copy.
IdRecord IdRecord::FromBytes(std::string_view b) {
  IdRecord r(Unset{});
  r.bytes_.fill(' ');
  std::copy_n(b.data(), std::min(b.size(), r.bytes_.size()), r.bytes_.begin());
  return r;
}

void IdRecord::SetField(int at, int width, std::string_view value) {
  const std::string field = text::FixedField(value, width);
  std::copy(field.begin(), field.end(), bytes_.begin() + at);
}

// A date that is not of the stamp's shape would later make a current ledger look like the
// old format; it is stored with all its parts blank instead.
void IdRecord::SetDate(std::string_view v) {
  const std::string date = text::FixedField(v, kDateWidth);
  SetField(kDateAt, kDateWidth, text::HasDateStampShape(date) ? date : text::kBlankDateStamp);
}

std::string_view IdRecord::TrimmedId() const { return text::Trim(Id()); }
std::string_view IdRecord::TrimmedHandle() const { return text::Trim(Handle()); }
std::string_view IdRecord::TrimmedMemo() const { return text::Trim(Memo()); }
std::string_view IdRecord::TrimmedGroup() const { return text::Trim(Group()); }

}  // namespace vorn::ledger
