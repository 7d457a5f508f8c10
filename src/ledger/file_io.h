// File writes that never leave a torn file behind.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::ledger {

// Writes the bytes to a temporary file in the same folder, flushes it to disk and renames
// it over `path`: afterwards the file holds either its old bytes or the new ones. The
// temporary file is removed when anything fails.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The same through a working file of a given name (replaced, never extended, when one is
// left from an interrupted run).
bool ReplaceFileVia(const std::filesystem::path& path, const std::filesystem::path& working,
                    std::string_view bytes);

// Writes the bytes at `offset` of an existing (or new) file and flushes them.
bool WriteAtOffset(const std::filesystem::path& path, std::uintmax_t offset, std::string_view bytes);

// Appends the bytes to the file, creating it when needed, and flushes them.
bool AppendToFile(const std::filesystem::path& path, std::string_view bytes);

// The whole file, or nothing when it cannot be read (errno then tells why).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace vorn::ledger
