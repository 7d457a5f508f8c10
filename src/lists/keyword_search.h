// The keyword dialog's count: how many records hold the text in the chosen field, told to
// the user, who decides whether the list window lists them.
#pragma once

#include <string_view>

#include "ledger/ledger.h"
#include "platform/prompter.h"
#include "platform/ui_hooks.h"
#include "tools/app_state.h"

namespace vorn::lists {

// The option buttons "ID", "ﾊﾝﾄﾞﾙ", "ﾒﾓ(小)", "DATE": option k searches ListKind 10 + k.
inline constexpr int kKeywordOptionCount = 4;
inline constexpr int kKeywordOptionAtOpen = 1;

int CountSearchHits(const ledger::Ledger& ledger, int list_kind, std::string_view text);

// "OK" with the typed text (cp932): SearchText, ListKind and SearchHitCount set from a count
// that starts at 0, and the question whether to list. True when the dialog closes to list
// the hits (at most 1999); false when it stays open (empty ledger, no hit, or Cancel at the
// question).
bool ConfirmKeywordSearch(tools::AppState& state, int option, std::string_view typed,
                          platform::Prompter& prompter, platform::UiHooks& ui);

}  // namespace vorn::lists
