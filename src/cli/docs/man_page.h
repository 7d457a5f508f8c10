// The manual page of vornbook-cli: a roff template whose marker lines are filled from the
// usage table.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vorn::cli::docs {

// `text` as roff text: backslashes and hyphens escaped, a leading dot or quote kept literal.
std::string Roff(std::string_view text);

// The template with its marker lines replaced: "@SUMMARY@", "@SYNOPSIS@", "@COMMANDS@",
// "@OPTIONS@", "@EXIT_STATUS@", "@EXAMPLES@", and "@include NAME@" by the file NAME beside
// the template; "@VERSION@" anywhere by the project version. Empty on a missing include
// (the problem in `error`).
std::string RenderManPage(std::string_view templ, const std::filesystem::path& include_dir,
                          std::string& error);

}  // namespace vorn::cli::docs
