/*
 * Sends each message's text to ReportFailure and answers at once, without waiting for anyone.
 */
#include "cli/cli_prompter.h"

#include <string>

#include "cli/terminal_output.h"

#include "platform/scripted_prompter.h"

namespace vorn::cli {

platform::Answer CliPrompter::Message(std::string_view text, platform::Icon,
                                      platform::Buttons buttons) {
  ReportFailure(text);
  if (buttons == platform::Buttons::Ok) return platform::Answer::Ok;
  if (answer_) {
    // "yes" answers OK/Cancel boxes with OK, "no" with Cancel.
    if (buttons == platform::Buttons::OkCancel) {
      return *answer_ == platform::Answer::Yes ? platform::Answer::Ok : platform::Answer::Cancel;
    }
    // A stored Cancel is passed on only to a YesNoCancel box; any other question that gets here
    // falls through to CautiousAnswer.
    if (*answer_ != platform::Answer::Cancel || buttons == platform::Buttons::YesNoCancel) {
      return *answer_;
    }
  }
  return platform::CautiousAnswer(buttons);
}

}  // namespace vorn::cli
