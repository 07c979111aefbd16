#pragma once
// The diagnostics of an assembly as the protocol publishes them, file by file.

#include <string>

#include <nlohmann/json.hpp>

#include "lsp/analysis.h"

namespace tolva::lsp {

/// The diagnostics the run reported in that file: its own and, for the main
/// source, those without a place. A note of the GNU form that follows a
/// diagnostic (a first definition, a macro call) becomes its related information.
nlohmann::json diagnostics_for(const Analysis& analysis, const std::string& path);

}  // namespace tolva::lsp
