/*
 * Loads the options from Settings and writes the capture rules back. One table pairs each rule's
 * key with its member of CaptureRules, and reading and writing both loop over it. ReadOptions
 * fills the other fields key by key and takes its rules from ReadCaptureRules.
 */
#include "ledger/options.h"

namespace vorn::ledger {
namespace {

// Any non-zero value, negative ones too, becomes 1.
int MenuFlag(const Settings& s, const IntKey& key) { return s.Read(key) == 0 ? 0 : 1; }

// The thirteen rules with their keys, in the order the capture settings dialog writes them.
struct RuleKey {
  const IntKey& key;
  int CaptureRules::*value;
};

// A rule without a row here is neither read nor written.
const RuleKey kRuleKeys[] = {
    {keys::LogListDateSave, &CaptureRules::LogListDateSave},
    {keys::LogListMemoSave, &CaptureRules::LogListMemoSave},
    {keys::LogListOverWrite, &CaptureRules::LogListOverWrite},
    {keys::LogListHandle, &CaptureRules::LogListHandle},
    {keys::LogListDate, &CaptureRules::LogListDate},
    {keys::LogListMemo, &CaptureRules::LogListMemo},
    {keys::LogListMemoOpt, &CaptureRules::LogListMemoOpt},
    {keys::LogListGp, &CaptureRules::LogListGp},
    {keys::LogListInfo, &CaptureRules::LogListInfo},
    {keys::LogListDateOpt, &CaptureRules::LogListDateOpt},
    {keys::LogListHanOpt, &CaptureRules::LogListHanOpt},
    {keys::LogListIdpickOpt, &CaptureRules::LogListIdpickOpt},
    {keys::LogListGpNo, &CaptureRules::LogListGpNo},
};

}  // namespace

CaptureRules ReadCaptureRules(const Settings& s) {
  CaptureRules r;
  for (const RuleKey& rule : kRuleKeys) r.*rule.value = s.Read(rule.key);
  if (r.LogListDateSave == -1) r.LogListDateSave = 0;  // a stored -1 counts as "now"
  return r;
}

// Gathers the rules in one batch for a single Write and returns its result. A LogListDateSave of
// -1 is written as it is; the change to 0 happens on reading.
bool WriteCaptureRules(Settings& s, const CaptureRules& r) {
  SettingsBatch batch;
  for (const RuleKey& rule : kRuleKeys) batch.Set(rule.key, r.*rule.value);
  return s.Write(batch);
}

// Three fields go through MenuFlag, so a stored 2 gives TopWindowOn 1; the others take what Read
// returns.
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
  o.TerminalWord = s.Read(keys::TerminalCaption);
  o.rules = ReadCaptureRules(s);
  return o;
}

}  // namespace vorn::ledger
