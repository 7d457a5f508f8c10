/*
 * Counts the records that match a search and turns the count into a warning or a question for the
 * user. The text, the list kind and the count are left in `state.list`; the count is made from the
 * other two, so both are set before it runs.
 */
#include "lists/keyword_search.h"

#include <algorithm>

#include "ledger/record_selection.h"
#include "lists/list_messages.h"
#include "text/byte_text.h"
#include "text/cp932.h"

namespace vorn::lists {
namespace {

// A count equal to the limit still gets the plain question: 1999 hits ask simply whether to list,
// 2000 add the notice.
std::string HitQuestion(const std::string& quoted, int count) {
  std::string text = quoted + "が含まれているデータは " + std::to_string(count);
  if (count <= ledger::kListRowLimit) return text + " 件です。\nリストアップしますか？";
  return text + " 件ですが、仕様により、1999件までしかリストアップされません。\n" +
         std::string(kPrintingTakesMore) + "\nリストアップしますか？";
}

}  // namespace

int CountSearchHits(const ledger::Ledger& ledger, int list_kind, std::string_view text) {
  return static_cast<int>(std::count_if(
      ledger.Records().begin(), ledger.Records().end(),
      [&](const ledger::IdRecord& r) { return ledger::IsSearchHit(r, list_kind, text); }));
}

bool ConfirmKeywordSearch(tools::AppState& state, int option, std::string_view typed,
                          platform::Prompter& prompter, platform::UiHooks& ui) {
  tools::ListState& list = state.list;
  // Cleared first, so that the return for an empty ledger leaves 0 and not the count of an earlier
  // search.
  list.SearchHitCount = 0;
  list.SearchText = std::string(text::Trim(typed));
  list.ListKind = ledger::kListIdHits + option;
  if (state.ledger.RecordCount() == 0) {
    prompter.Warn(NothingToList(state.ledger.DataFileName()));
    return false;
  }
  {
    platform::BusyScope busy(ui);
    list.SearchHitCount = CountSearchHits(state.ledger, list.ListKind, list.SearchText);
  }
  const std::string quoted = "「" + text::Cp932ToUtf8(list.SearchText) + "」";
  if (list.SearchHitCount == 0) {
    prompter.Warn(quoted + "が含まれているデータは存在しません。");
    return false;
  }
  const platform::Answer answer = prompter.Message(HitQuestion(quoted, list.SearchHitCount),
                                                   platform::Icon::Question,
                                                   platform::Buttons::OkCancel);
  // Cut down only after the question, which names the full number: 2500 hits are asked about as
  // 2500 and kept as 1999. This also runs on Cancel, so a false return can leave a count above 0.
  list.SearchHitCount = std::min(list.SearchHitCount, ledger::kListRowLimit);
  return answer == platform::Answer::Ok;
}

}  // namespace vorn::lists
