#pragma once
// Where a token stands in the line it was read from.

#include <cstddef>

namespace tolva {

/// The first character of a token in the line buffer and its length. A token
/// that ends a line has no span: its start is null.
struct TokenSpan {
    const char* start = nullptr;
    size_t length = 0;

    bool known() const { return start != nullptr; }
};

}  // namespace tolva
