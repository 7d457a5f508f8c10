// The capture settings dialog as plain state: which option of each array is chosen, which
// boxes are checked, which controls are enabled, and the rules by which a click enables or
// disables the controls that depend on it. The dialog window binds its widgets to this.
#pragma once

#include "ledger/options.h"
#include "ledger/settings.h"

namespace vorn::tools {

// Both options of a pair are enabled and disabled together.
struct OptionPair {
  int chosen = -1;  // 0 or 1 once the dialog is open
  bool enabled = true;
};

struct CheckBox {
  bool checked = false;
  bool enabled = true;
};

class CaptureSettingsForm {
 public:
  // The check boxes of what a known ID takes over.
  static constexpr int kHandleBox = 0;
  static constexpr int kDateBox = 1;
  static constexpr int kMemoBox = 2;
  static constexpr int kGroupBox = 3;
  // What happens to a known ID.
  static constexpr int kIgnore = 0;
  static constexpr int kOverwrite = 1;
  // What a new record's memo holds.
  static constexpr int kNoMemo = 0;
  static constexpr int kSourceLabel = 1;

  // Sets the controls from the in-memory rules in the dialog's order of initialisation;
  // choosing and checking have the effect of the user's clicks.
  void Open(const ledger::CaptureRules& rules, bool idpick_source);

  // The user's clicks; a click on a disabled control does nothing.
  void ChooseDateSave(int index) { date_save_ = index; }
  void ChooseGroup(int index) { group_ = index; }
  void ChooseMemoSave(int index);
  void ChoosePreSave(int index);
  void ChooseHanOver(int index) { Choose(han_over_, index); }
  void ChooseDateOpt(int index) { Choose(date_opt_, index); }
  void ChoosePreMemo(int index) { Choose(pre_memo_, index); }
  void ClickPreSave(int k);
  void ClickAskEachTime() { Toggle(ask_each_time_); }
  void ClickIdpick() { Toggle(idpick_); }

  // The rules as "OK" stores them. The ID PICK box keeps the stored value while it was never
  // enabled (a list that did not come from an ID PICK file).
  ledger::CaptureRules Rules() const;

  int date_save() const { return date_save_; }
  int memo_save() const { return memo_save_; }
  int group() const { return group_; }
  const OptionPair& pre_save() const { return pre_save_; }
  const OptionPair& han_over() const { return han_over_; }
  const OptionPair& date_opt() const { return date_opt_; }
  const OptionPair& pre_memo() const { return pre_memo_; }
  const CheckBox& pre_save_box(int k) const { return boxes_[k]; }
  const CheckBox& ask_each_time() const { return ask_each_time_; }
  const CheckBox& idpick() const { return idpick_; }

 private:
  static void Choose(OptionPair& pair, int index) {
    if (pair.enabled) pair.chosen = index;
  }
  static void Toggle(CheckBox& box) {
    if (box.enabled) box.checked = !box.checked;
  }
  void ApplyPreSave();
  void ApplyMemoSave();
  void ApplyBox(int k);
  // Sets a box while opening; checking it acts as a click.
  void SetBox(int k, bool checked);

  int date_save_ = 0;
  int memo_save_ = -1;
  int group_ = 0;
  OptionPair pre_save_;
  OptionPair han_over_;
  OptionPair date_opt_;
  OptionPair pre_memo_;
  CheckBox boxes_[4];
  // The question for each known ID and the ID PICK option are disabled in the dialog's design.
  CheckBox ask_each_time_{false, false};
  CheckBox idpick_{false, false};
  int stored_idpick_ = 0;
};

// "OK": writes the thirteen rules to section System and sets the in-memory values, so that
// the next bulk registration uses them at once.
void save_capture_settings(const CaptureSettingsForm& form, ledger::Settings& settings,
                           ledger::CaptureRules& in_memory);

}  // namespace vorn::tools
