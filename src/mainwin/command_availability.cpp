/*
 * Decides whether a command may run by finding its row in a constant table and testing the filled
 * fields against the need named there. A command without a row passes, so a new command that
 * depends on a field needs a row here.
 */
#include "mainwin/command_availability.h"

#include <array>

namespace vorn::mainwin {
namespace {

enum class Needs { ExactlyOneOfIdAndHandle, IdAndHandle, AnyField, Id, Handle, Memo };

struct Rule {
  Command command;
  Needs needs;
};

constexpr std::array kRules{
    Rule{Command::Search, Needs::ExactlyOneOfIdAndHandle},
    Rule{Command::Register, Needs::IdAndHandle},
    Rule{Command::Delete, Needs::IdAndHandle},
    Rule{Command::DetailWindow, Needs::IdAndHandle},
    Rule{Command::ClearAll, Needs::AnyField},
    Rule{Command::ClearId, Needs::Id},
    Rule{Command::CopyId, Needs::Id},
    Rule{Command::CopyWithHeader, Needs::Id},
    Rule{Command::SendId, Needs::Id},
    Rule{Command::ClearHandle, Needs::Handle},
    Rule{Command::CopyHandle, Needs::Handle},
    Rule{Command::ClearMemo, Needs::Memo},
};

bool Holds(Needs needs, FilledFields f) {
  switch (needs) {
    // On two bools this is exclusive or: ID alone or handle alone passes, both or neither fails.
    case Needs::ExactlyOneOfIdAndHandle: return f.id != f.handle;
    case Needs::IdAndHandle: return f.id && f.handle;
    case Needs::AnyField: return f.id || f.handle || f.memo;
    case Needs::Id: return f.id;
    case Needs::Handle: return f.handle;
    case Needs::Memo: return f.memo;
  }
  return true;
}

}  // namespace

bool IsAvailable(Command command, FilledFields fields) {
  // The first matching row decides, so a second row for the same command would have no effect.
  for (const Rule& rule : kRules) {
    if (rule.command == command) return Holds(rule.needs, fields);
  }
  return true;
}

}  // namespace vorn::mainwin
