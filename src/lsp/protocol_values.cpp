/*
 * Converts ranges and positions between the server's types and the protocol's JSON.
 */
#include "lsp/protocol_values.h"

#include "lsp/uri.h"

namespace tolva::lsp {

using nlohmann::json;

json position_json(uint32_t line, uint32_t character) { return {{"line", line}, {"character", character}}; }

// A range lies on one line, so both ends carry the same line number.
json range_json(const TextRange& range) {
    return {{"start", position_json(range.line, range.start)}, {"end", position_json(range.line, range.end)}};
}

json location_json(const TextRange& range) { return {{"uri", uri_of_path(range.file)}, {"range", range_json(range)}}; }

// A field of the wrong type throws as well, which the server's request handling reports as invalid
// parameters.
TextPosition position_from(const json& position) {
    return {position.at("line").get<uint32_t>(), position.at("character").get<uint32_t>()};
}

}  // namespace tolva::lsp
