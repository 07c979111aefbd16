#pragma once
// The warning about `hi(tbl)+1`: at the start of an expression `hi` and `lo`
// are prefixes of the whole expression, so the parentheses after them do not
// end what they apply to, and `hi(tbl)+1` is `hi (tbl+1)`.

#include <string_view>

namespace tolva {

class Reporter;

/// Warns when the prefix `word`, as written in the line buffer and followed by
/// "(", applies to more than the parentheses: the expression goes on after
/// the matching ")". Silent otherwise.
void warn_prefix_beyond_parentheses(Reporter& reporter, std::string_view word);

}  // namespace tolva
