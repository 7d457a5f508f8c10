#include "ledger/options.h"

namespace vorn::ledger {
namespace {

int MenuFlag(const Settings& s, const IntKey& key) { return s.Read(key) == 0 ? 0 : 1; }

}  // namespace

CaptureRules ReadCaptureRules(const Settings& s) {
  CaptureRules r;
  r.LogListDateSave = s.Read(keys::LogListDateSave);
  if (r.LogListDateSave == -1) r.LogListDateSave = 0;  // a stored -1 counts as "now"
  r.LogListMemoSave = s.Read(keys::LogListMemoSave);
  r.LogListOverWrite = s.Read(keys::LogListOverWrite);
  r.LogListHandle = s.Read(keys::LogListHandle);
  r.LogListDate = s.Read(keys::LogListDate);
  r.LogListMemo = s.Read(keys::LogListMemo);
  r.LogListMemoOpt = s.Read(keys::LogListMemoOpt);
  r.LogListGp = s.Read(keys::LogListGp);
  r.LogListGpNo = s.Read(keys::LogListGpNo);
  r.LogListInfo = s.Read(keys::LogListInfo);
  r.LogListDateOpt = s.Read(keys::LogListDateOpt);
  r.LogListHanOpt = s.Read(keys::LogListHanOpt);
  r.LogListIdpickOpt = s.Read(keys::LogListIdpickOpt);
  return r;
}

void WriteCaptureRules(Settings& s, const CaptureRules& r) {
  s.Write(keys::LogListDateSave, r.LogListDateSave);
  s.Write(keys::LogListMemoSave, r.LogListMemoSave);
  s.Write(keys::LogListOverWrite, r.LogListOverWrite);
  s.Write(keys::LogListHandle, r.LogListHandle);
  s.Write(keys::LogListDate, r.LogListDate);
  s.Write(keys::LogListMemo, r.LogListMemo);
  s.Write(keys::LogListMemoOpt, r.LogListMemoOpt);
  s.Write(keys::LogListGp, r.LogListGp);
  s.Write(keys::LogListInfo, r.LogListInfo);
  s.Write(keys::LogListDateOpt, r.LogListDateOpt);
  s.Write(keys::LogListHanOpt, r.LogListHanOpt);
  s.Write(keys::LogListIdpickOpt, r.LogListIdpickOpt);
  s.Write(keys::LogListGpNo, r.LogListGpNo);
}

Options ReadOptions(const Settings& s) {
  Options o;
  o.TopWindowOn = MenuFlag(s, keys::TopWindow);
  o.DateOverwrite = MenuFlag(s, keys::DateOverWrite);
  o.HpVan = MenuFlag(s, keys::HpVan);
  o.AutoSave = s.Read(keys::AutoSave);
  o.AutoSaveData = s.Read(keys::AutoSaveData);
  o.ReOnly = s.Read(keys::ReOnly);
  o.PlusWord = s.Read(keys::PlusWord);
  o.PlusPosition = s.Read(keys::PlusPosition);
  o.PlusSpace = s.Read(keys::PlusSp);
  o.rules = ReadCaptureRules(s);
  return o;
}

}  // namespace vorn::ledger
