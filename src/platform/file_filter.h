// The file dialogs' filter text: the old form "caption|pattern|caption|pattern..." with
// patterns separated by ";", and the form Qt's file dialog takes.
#pragma once

#include <string>
#include <string_view>

namespace vorn::platform {

// "テキスト (*.txt)|*.txt;*.log|すべて (*.*)|*.*" -> "テキスト (*.txt *.log);;すべて (*)".
// A parenthesised pattern list at the end of a caption is replaced by the real patterns,
// and "*.*" becomes "*" (it must match names without a dot too).
std::string ToQtFileFilter(std::string_view old_filter);

}  // namespace vorn::platform
