// The rules search their lines character by character; the search lives with the cp932 text.
#pragma once

#include "text/cp932.h"

namespace vorn::capture {

using text::ContainsText;
using text::FindOnCharBoundary;

}  // namespace vorn::capture
