#pragma once
// Go to definition, find references and rename, for every name the program
// defines: labels, constants, variables, macros, structs and their members,
// in the main source and in the files it includes.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "lsp/analysis.h"

namespace tolva::lsp {

/// The symbol named by the word at a position, or null.
const SymbolRecord* symbol_at(const Analysis& analysis, const std::string& path, TextPosition position);

/// The definition's location, or null.
nlohmann::json definition_at(const Analysis& analysis, const std::string& path, TextPosition position);

/// The locations of the uses, and of the definition when `withDefinition`.
nlohmann::json references_at(const Analysis& analysis, const std::string& path, TextPosition position,
                             bool withDefinition);

/// The workspace edit that renames the name at a position; null when no
/// defined name is there. `refusal` explains a new name that is no name.
nlohmann::json rename_at(const Analysis& analysis, const std::string& path, TextPosition position,
                         const std::string& newName, std::string& refusal);

}  // namespace tolva::lsp
