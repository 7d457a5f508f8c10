/*
 * Drives the capture settings form from stored rules to shown choices and back. Tests open a form
 * on a CaptureRules value, built by hand or read from an INI file, click or choose, and then look
 * at the controls or at what Rules() and save_capture_settings give back. In the rules a ticked
 * box is -1 and a clear one 0, while LogListOverWrite is 0 for overwriting and -1 for ignoring
 * known IDs. Open has to come before any choice, since it sets the state that the choices then
 * change.
 */
#include "tools/capture_settings.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vorn::tools {
namespace {

using Form = CaptureSettingsForm;
using testing::ReadBytes;
using testing::TempDir;

class CaptureSettingsTest : public ::testing::Test {
 protected:
  TempDir dir;
  // Needs dir to be constructed first, so the order of these two members matters. The file does
  // not exist until something is saved.
  ledger::Settings settings{dir / "VORN_E.INI"};
  // Reads the settings anew on each call, so a form opened after a save shows what really reached
  // the file.
  Form OpenFromFile(bool idpick_source = false) {
    Form form;
    form.Open(ledger::ReadCaptureRules(settings), idpick_source);
    return form;
  }
};

TEST_F(CaptureSettingsTest, WithoutASettingsFileTheDefaultsAreShown) {
  const Form form = OpenFromFile();
  EXPECT_EQ(form.date_save(), 0);                  // 現在日時
  EXPECT_EQ(form.memo_save(), Form::kNoMemo);      // 何も登録しない
  EXPECT_EQ(form.group(), 0);                      // 無印
  EXPECT_EQ(form.pre_save().chosen, Form::kIgnore);  // 無視する
  for (int k = 0; k < 4; ++k) {
    EXPECT_FALSE(form.pre_save_box(k).checked) << k;
    EXPECT_FALSE(form.pre_save_box(k).enabled) << k;
  }
  EXPECT_EQ(form.han_over().chosen, 0);  // 普通に上書きする
  EXPECT_EQ(form.date_opt().chosen, 0);  // 全て上書きする
  EXPECT_EQ(form.pre_memo().chosen, 0);
  EXPECT_FALSE(form.han_over().enabled);
  EXPECT_FALSE(form.pre_memo().enabled);
  EXPECT_TRUE(form.date_opt().enabled);  // "無視する" leaves the date options alone
  EXPECT_FALSE(form.ask_each_time().checked);
  EXPECT_FALSE(form.ask_each_time().enabled);
  EXPECT_FALSE(form.idpick().checked);
  EXPECT_FALSE(form.idpick().enabled);
  // Opening the form only reads: the defaults must not be written until the user confirms them.
  EXPECT_FALSE(std::filesystem::exists(dir / "VORN_E.INI"));
}

TEST_F(CaptureSettingsTest, OverwriteWithTheHandleIsStoredAndShownAgain) {
  Form form = OpenFromFile();
  form.ChoosePreSave(Form::kOverwrite);
  form.ClickPreSave(Form::kHandleBox);
  ledger::CaptureRules in_memory;
  // Saves to two places at once, the INI file and the rules held in memory. Both are checked
  // below, because a running program would otherwise go on with the old rules until the next
  // start.
  save_capture_settings(form, settings, in_memory);
  // The fallback 99 is neither 0 nor -1, so a key that was never written cannot pass for a stored
  // value.
  EXPECT_EQ(settings.read_setting_int("System", "LogListOverWrite", 99), 0);
  EXPECT_EQ(settings.read_setting_int("System", "LogListHandle", 99), -1);
  EXPECT_EQ(in_memory.LogListOverWrite, 0);
  EXPECT_EQ(in_memory.LogListHandle, -1);

  const Form again = OpenFromFile();
  EXPECT_EQ(again.pre_save().chosen, Form::kOverwrite);
  EXPECT_TRUE(again.pre_save_box(Form::kHandleBox).checked);
  EXPECT_TRUE(again.pre_save_box(Form::kHandleBox).enabled);
  EXPECT_TRUE(again.han_over().enabled);
  EXPECT_TRUE(again.ask_each_time().enabled);
  // The defaults register no memo for new records, and that keeps the memo box closed even though
  // overwriting is now chosen.
  EXPECT_FALSE(again.pre_save_box(Form::kMemoBox).enabled);  // new records get no memo
}

TEST_F(CaptureSettingsTest, OkWritesTheThirteenKeysInOrder) {
  ledger::CaptureRules in_memory;
  save_capture_settings(OpenFromFile(), settings, in_memory);
  const std::string ini = ReadBytes(dir / "VORN_E.INI");
  // The equals sign is part of each search text. Without it "LogListDate" would already match
  // inside "LogListDateSave", and "LogListGp" inside "LogListGpNo".
  const char* keys[] = {"LogListDateSave=0",  "LogListMemoSave=-1", "LogListOverWrite=-1",
                        "LogListHandle=0",    "LogListDate=0",      "LogListMemo=0",
                        "LogListMemoOpt=-1",  "LogListGp=0",        "LogListInfo=0",
                        "LogListDateOpt=-1",  "LogListHanOpt=-1",   "LogListIdpickOpt=0",
                        "LogListGpNo=0"};
  size_t at = 0;
  for (const char* key : keys) {
    const size_t found = ini.find(key, at);
    ASSERT_NE(found, std::string::npos) << key;
    // The next search starts at this hit, so a key that stands earlier in the file than its
    // predecessor is not found and the test fails.
    at = found;
  }
}

TEST_F(CaptureSettingsTest, IgnoreClearsTheFieldBoxesAndOverwriteDoesNotRecheckThem) {
  ledger::CaptureRules r;
  r.LogListOverWrite = 0;
  // A memo source has to be chosen as well, otherwise the memo box could not be enabled and the
  // loop below would fail for it.
  r.LogListMemoSave = 0;
  r.LogListHandle = r.LogListDate = r.LogListMemo = r.LogListGp = r.LogListInfo = -1;
  Form form;
  form.Open(r, false);
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(form.pre_save_box(k).checked) << k;
  EXPECT_TRUE(form.pre_memo().enabled);
  EXPECT_TRUE(form.ask_each_time().checked);

  // Ignoring known IDs leaves nothing to overwrite, so the boxes are both cleared and disabled,
  // and the options that hang on them close too. The date options are the exception and stay open.
  form.ChoosePreSave(Form::kIgnore);
  for (int k = 0; k < 4; ++k) {
    EXPECT_FALSE(form.pre_save_box(k).checked) << k;
    EXPECT_FALSE(form.pre_save_box(k).enabled) << k;
  }
  EXPECT_FALSE(form.ask_each_time().checked);
  EXPECT_FALSE(form.ask_each_time().enabled);
  EXPECT_FALSE(form.pre_memo().enabled);
  EXPECT_FALSE(form.han_over().enabled);
  EXPECT_TRUE(form.date_opt().enabled);

  // Going back enables the boxes but does not bring the old ticks back. The handle and memo
  // options therefore stay disabled until their boxes are ticked again.
  form.ChoosePreSave(Form::kOverwrite);
  for (int k = 0; k < 4; ++k) {
    EXPECT_FALSE(form.pre_save_box(k).checked) << k;
    EXPECT_TRUE(form.pre_save_box(k).enabled) << k;
  }
  EXPECT_FALSE(form.ask_each_time().checked);
  EXPECT_TRUE(form.ask_each_time().enabled);
  EXPECT_FALSE(form.pre_memo().enabled);
  EXPECT_FALSE(form.han_over().enabled);
}

TEST_F(CaptureSettingsTest, FieldBoxesEnableTheirOptions) {
  ledger::CaptureRules r;
  // Overwriting with a memo source is the state in which all three boxes below accept clicks.
  r.LogListOverWrite = 0;
  r.LogListMemoSave = 0;
  Form form;
  form.Open(r, false);
  EXPECT_FALSE(form.han_over().enabled);
  struct Case {
    int box;
    // A pointer to the accessor, not to its result, so that the option pair is fetched again after
    // each click.
    const OptionPair& (Form::*pair)() const;
  };
  for (const Case& c : {Case{Form::kHandleBox, &Form::han_over}, Case{Form::kDateBox, &Form::date_opt},
                        Case{Form::kMemoBox, &Form::pre_memo}}) {
    // The first click ticks the box and opens its options, the second clears it and closes them.
    // While overwriting, the date options follow their box like the others.
    form.ClickPreSave(c.box);
    EXPECT_TRUE((form.*c.pair)().enabled) << c.box;
    form.ClickPreSave(c.box);
    EXPECT_FALSE((form.*c.pair)().enabled) << c.box;
  }
}

TEST_F(CaptureSettingsTest, TheMemoBoxFollowsTheMemoOfNewRecords) {
  ledger::CaptureRules r;
  r.LogListOverWrite = 0;
  r.LogListMemoSave = 0;
  r.LogListMemo = -1;
  Form form;
  form.Open(r, false);
  EXPECT_TRUE(form.pre_save_box(Form::kMemoBox).enabled);
  // Without a memo for new records the box loses its tick as well as being disabled, so no hidden
  // -1 is left behind.
  form.ChooseMemoSave(Form::kNoMemo);
  EXPECT_FALSE(form.pre_save_box(Form::kMemoBox).checked);
  EXPECT_FALSE(form.pre_save_box(Form::kMemoBox).enabled);
  EXPECT_FALSE(form.pre_memo().enabled);
  form.ClickPreSave(Form::kMemoBox);  // disabled: no effect
  EXPECT_FALSE(form.pre_save_box(Form::kMemoBox).checked);
  form.ChooseMemoSave(Form::kSourceLabel);
  EXPECT_TRUE(form.pre_save_box(Form::kMemoBox).enabled);
  // The option pair opens together with the box, with no further click on it.
  EXPECT_TRUE(form.pre_memo().enabled);
  // With known IDs ignored the memo box stays closed.
  form.ChoosePreSave(Form::kIgnore);
  // Two conditions must hold for the memo box: overwriting and a memo source. Here only the second
  // does.
  form.ChooseMemoSave(Form::kSourceLabel);
  EXPECT_FALSE(form.pre_save_box(Form::kMemoBox).enabled);
}

TEST_F(CaptureSettingsTest, TheIdPickOptionNeedsAnIdPickList) {
  ledger::CaptureRules r;
  r.LogListIdpickOpt = -1;
  Form from_log;
  from_log.Open(r, false);
  EXPECT_FALSE(from_log.idpick().enabled);
  EXPECT_FALSE(from_log.idpick().checked);
  from_log.ClickIdpick();
  // The box is shown clear because there is no list to pick from, yet Rules() still returns the
  // stored -1. Saving from such a form must not lose the user's earlier choice.
  EXPECT_EQ(from_log.Rules().LogListIdpickOpt, -1);  // the stored value, unchanged

  Form from_pick;
  from_pick.Open(r, true);
  EXPECT_TRUE(from_pick.idpick().enabled);
  EXPECT_TRUE(from_pick.idpick().checked);
  from_pick.ClickIdpick();
  // With a list the box is live: it starts ticked from -1, and one click turns the rule into 0.
  EXPECT_EQ(from_pick.Rules().LogListIdpickOpt, 0);
}

TEST_F(CaptureSettingsTest, EveryRuleSurvivesOpenAndOk) {
  // Every field gets a value other than the default seen in the key list above, for instance 2
  // instead of 0 for LogListDateSave, so a rule that is dropped on the way shows up as a
  // difference.
  ledger::CaptureRules r;
  r.LogListDateSave = 2;
  r.LogListMemoSave = 0;
  r.LogListOverWrite = 0;
  r.LogListHandle = -1;
  r.LogListDate = -1;
  r.LogListMemo = -1;
  r.LogListMemoOpt = 0;
  r.LogListGp = -1;
  r.LogListGpNo = 9;
  r.LogListInfo = -1;
  r.LogListDateOpt = 0;
  r.LogListHanOpt = 0;
  r.LogListIdpickOpt = -1;
  Form form;
  form.Open(r, true);
  const ledger::CaptureRules back = form.Rules();
  EXPECT_EQ(back.LogListDateSave, 2);
  EXPECT_EQ(back.LogListMemoSave, 0);
  EXPECT_EQ(back.LogListOverWrite, 0);
  EXPECT_EQ(back.LogListHandle, -1);
  EXPECT_EQ(back.LogListDate, -1);
  EXPECT_EQ(back.LogListMemo, -1);
  EXPECT_EQ(back.LogListMemoOpt, 0);
  EXPECT_EQ(back.LogListGp, -1);
  EXPECT_EQ(back.LogListGpNo, 9);
  EXPECT_EQ(back.LogListInfo, -1);
  EXPECT_EQ(back.LogListDateOpt, 0);
  EXPECT_EQ(back.LogListHanOpt, 0);
  EXPECT_EQ(back.LogListIdpickOpt, -1);
}

}  // namespace
}  // namespace vorn::tools
