/*
 * Turns stored capture rules into control states, applies the user's clicks to them and turns the
 * result back into rules. Open maps the stored values to options and boxes, the Apply methods
 * spread a change to the controls that depend on it, and Rules reads the state back for saving.
 * The memo choice and the overwrite choice together decide whether the memo box is open, so a
 * change of either runs its own Apply step.
 */
#include "tools/capture_settings.h"

namespace vorn::tools {
namespace {

// Option arrays store the value of their option (0): -1 when it is chosen.
int FirstOptionValue(int chosen) { return chosen == 0 ? -1 : 0; }
int BoxValue(const CheckBox& box) { return box.checked ? -1 : 0; }
// Reverses FirstOptionValue: -1 gives option 0 and anything else option 1, so a stored 5 selects
// option 1 and is saved again as 0.
int PairIndex(int value) { return value == -1 ? 0 : 1; }

}  // namespace

void CaptureSettingsForm::Open(const ledger::CaptureRules& r, bool idpick_source) {
  // The memo choice is set before the overwrite choice because ApplyPreSave reads memo_save_ to
  // decide whether the memo box is enabled.
  ChooseMemoSave(PairIndex(r.LogListMemoSave));
  ChoosePreSave(PairIndex(r.LogListOverWrite));
  pre_memo_.chosen = PairIndex(r.LogListMemoOpt);
  date_opt_.chosen = PairIndex(r.LogListDateOpt);
  han_over_.chosen = PairIndex(r.LogListHanOpt);
  // The boxes are set after the overwrite choice: choosing to ignore known IDs clears all of them
  // and would wipe checks set earlier.
  SetBox(kHandleBox, r.LogListHandle != 0);
  SetBox(kDateBox, r.LogListDate != 0);
  SetBox(kMemoBox, r.LogListMemo != 0);
  SetBox(kGroupBox, r.LogListGp != 0);
  ask_each_time_.checked = r.LogListInfo != 0;
  stored_idpick_ = r.LogListIdpickOpt;
  if (idpick_source) idpick_ = {r.LogListIdpickOpt != 0, true};
  group_ = r.LogListGpNo;
  date_save_ = r.LogListDateSave;
  if (!boxes_[kHandleBox].checked) han_over_.enabled = false;
}

void CaptureSettingsForm::ChooseMemoSave(int index) {
  memo_save_ = index;
  ApplyMemoSave();
}

void CaptureSettingsForm::ChoosePreSave(int index) {
  pre_save_.chosen = index;
  ApplyPreSave();
}

void CaptureSettingsForm::ClickPreSave(int k) {
  if (!boxes_[k].enabled) return;
  boxes_[k].checked = !boxes_[k].checked;
  ApplyBox(k);
}

void CaptureSettingsForm::SetBox(int k, bool checked) {
  const bool was = boxes_[k].checked;
  boxes_[k].checked = checked;
  // Only a change from unchecked to checked acts as a click; a rule stored as 0 leaves the
  // dependent options as the earlier steps set them.
  if (checked && !was) ApplyBox(k);
}

// A field box enables the options of how that field is overwritten.
void CaptureSettingsForm::ApplyBox(int k) {
  const bool on = boxes_[k].checked;
  switch (k) {
    case kHandleBox: han_over_.enabled = on; break;
    case kDateBox: date_opt_.enabled = on; break;
    case kMemoBox: pre_memo_.enabled = on; break;
    default: break;
  }
}

// "上書きする" opens the per-field rules, "無視する" closes and clears them. The date
// options are left as they are.
void CaptureSettingsForm::ApplyPreSave() {
  if (pre_save_.chosen == kOverwrite) {
    boxes_[kHandleBox].enabled = true;
    boxes_[kDateBox].enabled = true;
    boxes_[kGroupBox].enabled = true;
    boxes_[kMemoBox].enabled = memo_save_ == kSourceLabel;
    pre_memo_.enabled = boxes_[kMemoBox].checked;
    han_over_.enabled = boxes_[kHandleBox].checked;
    ask_each_time_.enabled = true;
    return;
  }
  // The checks are dropped, not just greyed out, so going back to overwriting finds all four boxes
  // unchecked.
  for (CheckBox& box : boxes_) box = {false, false};
  pre_memo_.enabled = false;
  han_over_.enabled = false;
  ask_each_time_ = {false, false};
}

// The memo can only be overwritten with the source label when new records take it too.
void CaptureSettingsForm::ApplyMemoSave() {
  if (memo_save_ == kSourceLabel) {
    if (pre_save_.chosen == kOverwrite) {
      boxes_[kMemoBox].enabled = true;
      pre_memo_.enabled = true;
    }
    return;
  }
  boxes_[kMemoBox] = {false, false};
  pre_memo_.enabled = false;
}

ledger::CaptureRules CaptureSettingsForm::Rules() const {
  ledger::CaptureRules r;
  r.LogListDateSave = date_save_;
  r.LogListMemoSave = FirstOptionValue(memo_save_);
  r.LogListOverWrite = FirstOptionValue(pre_save_.chosen);
  r.LogListHandle = BoxValue(boxes_[kHandleBox]);
  r.LogListDate = BoxValue(boxes_[kDateBox]);
  r.LogListMemo = BoxValue(boxes_[kMemoBox]);
  r.LogListMemoOpt = FirstOptionValue(pre_memo_.chosen);
  r.LogListGp = BoxValue(boxes_[kGroupBox]);
  r.LogListInfo = BoxValue(ask_each_time_);
  r.LogListDateOpt = FirstOptionValue(date_opt_.chosen);
  r.LogListHanOpt = FirstOptionValue(han_over_.chosen);
  // A disabled box passes the raw stored value through: a stored 1 stays 1, while an enabled,
  // checked box would give -1.
  r.LogListIdpickOpt = idpick_.enabled ? BoxValue(idpick_) : stored_idpick_;
  r.LogListGpNo = group_;
  return r;
}

void save_capture_settings(const CaptureSettingsForm& form, ledger::Settings& settings,
                           ledger::CaptureRules& in_memory) {
  // The in-memory rules are replaced first and then written from there, so both come from the same
  // call of Rules.
  in_memory = form.Rules();
  ledger::WriteCaptureRules(settings, in_memory);
}

}  // namespace vorn::tools
