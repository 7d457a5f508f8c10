// The name of a ledger data file: a bare file name inside the program folder.
#pragma once

#include <string>
#include <string_view>

namespace vorn::ledger {

inline constexpr std::string_view kDefaultDataFileName = "vorn.dat";

// A name (UTF-8) that stays a file of the program folder: it ends in ".dat" (ASCII case
// ignored), its stem is neither empty, "." nor "..", and it holds no "/", "\", control byte
// or NUL. Both the settings file's DataFileName and a name typed in the data-file dialog are
// held to it.
bool IsSafeDataFileName(std::string_view name);

namespace messages {
// The warning at start when DataFileName names no safe data file.
std::string UnsafeDataFileName(std::string_view name);
}  // namespace messages

}  // namespace vorn::ledger
