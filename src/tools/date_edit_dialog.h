// The date dialog: corrects the date and time of the record shown in the main window, part by
// part, and writes every record of that ID in place.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/prompter.h"
#include "tools/app_state.h"
#include "tools/qt_window_placement.h"

class QLineEdit;

namespace vorn::tools {

class DateEditDialog final : public SmallDialog {
 public:
  // Tells the main window the date (cp932) its date display is to show.
  using DateWritten = std::function<void(const std::string& date)>;

  // `shown_date` is the date text as the main window shows it (cp932); its parts fill the six
  // boxes. `id` is the text of the main window's ID field (cp932).
  DateEditDialog(AppState& state, platform::Prompter& prompter, std::string_view shown_date,
                 std::string_view id, DateWritten on_written, QWidget* parent = nullptr);

 private:
  void Confirm();

  AppState& state_;
  platform::Prompter& prompter_;
  std::string id_;
  DateWritten on_written_;
  std::array<QLineEdit*, 6> boxes_{};
};

}  // namespace vorn::tools
