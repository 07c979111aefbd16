#pragma once
// Hover: over a name, its value in hexadecimal and decimal, its kind and the
// line that defines it; elsewhere on an instruction line, the line's address,
// memory bank and page, bytes and clocks.

#include <string>

#include <nlohmann/json.hpp>

#include "lsp/analysis.h"

namespace tolva::lsp {

/// The hover's result: a markdown text with the range it covers, or null.
nlohmann::json hover_at(const Analysis& analysis, const std::string& path, TextPosition position);

}  // namespace tolva::lsp
