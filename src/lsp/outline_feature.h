#pragma once
// Document symbols: the labels, constants, variables, macros and structs a
// file defines, each struct with its members, in the order of the file.

#include <string>

#include <nlohmann/json.hpp>

#include "lsp/analysis.h"

namespace tolva::lsp {

nlohmann::json document_symbols(const Analysis& analysis, const std::string& path);

}  // namespace tolva::lsp
