#pragma once
// Completion: in the operation field, the mnemonics and directives of the
// chip in force and the program's macros; in the operand field, the
// register and port names of that chip and the program's symbols.

#include <string>

#include <nlohmann/json.hpp>

#include "lsp/analysis.h"

namespace tolva::lsp {

/// The completion list at a position of a buffer whose text is `text`.
nlohmann::json completion_at(const Analysis& analysis, std::string_view text, TextPosition position);

}  // namespace tolva::lsp
