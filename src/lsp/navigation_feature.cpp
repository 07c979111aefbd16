/*
 * Answers definition, references and rename from one lookup: symbol_at finds the word under the
 * position and the symbol of that name. The definition and the occurrences then come from the
 * analysis as ranges, which are turned into locations or text edits. Finding nothing is a normal
 * outcome with a null or empty result; only rename can also refuse, through its refusal text.
 */
#include "lsp/navigation_feature.h"

#include <cctype>

#include "lsp/protocol_values.h"
#include "lsp/uri.h"

namespace tolva::lsp {

namespace {

using nlohmann::json;

/// A name starts with a letter, "_", "." or "?" and goes on with those and digits.
bool is_valid_name(const std::string& name) {
    // The cast keeps a byte above 127 from reaching isdigit as a negative value, which is
    // undefined.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) != 0) return false;
    for (const char c : name) {
        if (!is_name_byte(c)) return false;
    }
    return true;
}

}  // namespace

const SymbolRecord* symbol_at(const Analysis& analysis, const std::string& path, TextPosition position) {
    const auto word = analysis.word_at(path, position);
    if (!word) return nullptr;
    const std::string_view line = analysis.line_text(path, word->line);
    return analysis.symbol_named(line.substr(word->start, word->end - word->start));
}

json definition_at(const Analysis& analysis, const std::string& path, TextPosition position) {
    const SymbolRecord* symbol = symbol_at(analysis, path, position);
    if (symbol == nullptr) return nullptr;
    const auto definition = analysis.definition_of(*symbol);
    return definition ? location_json(*definition) : json(nullptr);
}

json references_at(const Analysis& analysis, const std::string& path, TextPosition position, bool withDefinition) {
    json locations = json::array();
    const SymbolRecord* symbol = symbol_at(analysis, path, position);
    if (symbol == nullptr) return locations;
    const auto definition = analysis.definition_of(*symbol);
    for (const TextRange& range : analysis.occurrences_of(*symbol)) {
        // The definition is itself among the occurrences, so it is recognised by its range and
        // left out on request. With no known definition, nothing is left out.
        if (!withDefinition && definition && range == *definition) continue;
        locations.push_back(location_json(range));
    }
    return locations;
}

json rename_at(const Analysis& analysis, const std::string& path, TextPosition position, const std::string& newName,
               std::string& refusal) {
    const SymbolRecord* symbol = symbol_at(analysis, path, position);
    // A symbol without a definition in the sources has no line to edit, so the result is null and
    // refusal stays empty.
    if (symbol == nullptr || !analysis.definition_of(*symbol)) return nullptr;
    if (!is_valid_name(newName)) {
        refusal = "'" + newName + "' is not a name: letters, digits, '_', '.' and '?', not starting with a digit";
        return nullptr;
    }
    // A name taken by another symbol is refused, since the two would become one after the edit.
    // The symbol's own present name is let through.
    if (newName != symbol->name && analysis.symbol_named(newName) != nullptr) {
        refusal = "'" + newName + "' is already a name of the program";
        return nullptr;
    }
    json changes = json::object();
    for (const TextRange& range : analysis.occurrences_of(*symbol)) {
        // The first edit for a file creates its entry as null, and push_back turns that into an
        // array; later edits of the same file join it.
        changes[uri_of_path(range.file)].push_back({{"range", range_json(range)}, {"newText", newName}});
    }
    return {{"changes", changes}};
}

}  // namespace tolva::lsp
