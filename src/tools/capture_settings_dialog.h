// The capture settings dialog over CaptureSettingsForm.
#pragma once

#include <functional>
#include <vector>

#include "ledger/options.h"
#include "ledger/settings.h"
#include "tools/capture_settings.h"
#include "tools/qt_window_placement.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLayout;
class QRadioButton;

namespace vorn::tools {

// Topmost when TopWindowOn is 1 and centred whenever resized, as every small dialog.
class CaptureSettingsDialog : public SmallDialog {
  Q_OBJECT

 public:
  // `in_memory` is updated with the settings file on "OK"; `idpick_source` tells whether the
  // capture list was read from an ID PICK file.
  CaptureSettingsDialog(ledger::Settings& settings, ledger::CaptureRules& in_memory,
                        bool idpick_source, int top_window_on, std::function<void(int)> show_help,
                        QWidget* parent = nullptr);

  const CaptureSettingsForm& form() const { return form_; }

 private:
  QButtonGroup* OptionArray(const char* name, const std::vector<const char*>& captions,
                            std::vector<QRadioButton*>& buttons, QLayout* layout);
  QCheckBox* Box(const char* name, const char* caption);
  void Ok();
  void Sync();

  ledger::Settings& settings_;
  ledger::CaptureRules& in_memory_;
  std::function<void(int)> show_help_;
  CaptureSettingsForm form_;

  std::vector<QRadioButton*> date_save_, memo_save_, group_, pre_save_, han_over_, date_opt_,
      pre_memo_;
  std::vector<QCheckBox*> pre_save_boxes_;
  QCheckBox* ask_each_time_ = nullptr;
  QCheckBox* idpick_ = nullptr;
};

}  // namespace vorn::tools
