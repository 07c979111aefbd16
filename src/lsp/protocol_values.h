#pragma once
// The protocol's positions, ranges and locations as JSON.

#include <nlohmann/json.hpp>

#include "lsp/analysis.h"
#include "lsp/documents.h"

namespace tolva::lsp {

nlohmann::json position_json(uint32_t line, uint32_t character);
nlohmann::json range_json(const TextRange& range);
nlohmann::json location_json(const TextRange& range);
/// A request's `position`; throws the JSON library's error when it is missing.
TextPosition position_from(const nlohmann::json& position);

}  // namespace tolva::lsp
