// The input rules of the edit strip's text fields: their byte limits, characters without a
// cp932 form, and the checks of the ID and handle fields with their warnings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn::mainwin {

// Byte limits of the fields, counted in cp932.
inline constexpr int kIdBytes = 8;
inline constexpr int kHandleBytes = 20;
inline constexpr int kMemoBytes = 26;

namespace messages {
inline constexpr std::string_view kIdLeadingBlank = "１文字目に空白字の入力は出来ません。";
inline constexpr std::string_view kHandleLeadingBlank = "１文字目に空白字の入力はできません。";
inline constexpr std::string_view kHalfWidthOnly = "半角文字のみ入力可能です。";
inline constexpr std::string_view kNoControlCharacters = "ＩＤに制御文字は使用できません。";
inline constexpr std::string_view kNoCp932Form =
    "この文字は入力できません。\nShift_JIS（コードページ932）に無い文字は使用できません。";
}  // namespace messages

// The warning for an ID field text (cp932), or nothing when the text is acceptable: a first
// character that is a half-width or full-width blank, any double-byte character, or a
// control byte.
std::optional<std::string_view> IdInputProblem(std::string_view id);
// The warning for a handle field text (cp932): a first character that is a blank.
std::optional<std::string_view> HandleInputProblem(std::string_view handle);

// The result of one edit of a field limited to a number of cp932 bytes.
struct LimitedEdit {
  std::string text;        // UTF-8: what the field keeps
  size_t cursor = 0;       // code points before the cursor
  bool refused = false;    // the inserted text has a character without a cp932 form
};

// Applies an edit from `before` to `after` (UTF-8) under the byte limit. Inserted text that
// has a character without a cp932 form is refused whole (the field keeps `before`);
// inserted text that does not fit is cut to what fits, as a field with a maximum length
// takes typed and pasted text.
LimitedEdit LimitEdit(std::string_view before, std::string_view after, int byte_limit);

}  // namespace vorn::mainwin
