/*
 * Builds the hover text for a position in two steps. A word that names a symbol of the program is
 * described by its role, value and definition; failing that, the line's first statement that
 * produced bytes is described by address, bytes and clocks. Both texts are markdown and leave
 * through hover_value, which adds the range they cover. The functions only read the analysis and
 * keep nothing between calls.
 */
#include "lsp/hover_feature.h"

#include <filesystem>

#include "isa/instruction_table.h"
#include "lsp/protocol_values.h"
#include "lsp/symbol_kinds.h"
#include "text_format.h"

namespace tolva::lsp {

namespace {

using nlohmann::json;

/// The 8048's program memory is read in banks of 2K (sel mb0, sel mb1) and pages of 256 bytes.
constexpr unsigned bankShift = 11;
constexpr unsigned pageShift = 8;

/// A value as the sources write it in hexadecimal: "01FFH".
std::string hex(uint32_t value, int digits) { return upper_hex(value, digits) + "H"; }

std::string symbol_text(const Analysis& analysis, const SymbolRecord& symbol) {
    const SymbolRole role = role_of(analysis, symbol);
    std::string text = "**" + symbol.name + "** — " + std::string(role_name(role));
    // A macro or an undefined name gets no value line.
    if (role != SymbolRole::macro && role != SymbolRole::undefined) {
        text += "\n\nvalue " + hex(static_cast<uint32_t>(symbol.value), 4) + " (" + std::to_string(symbol.value) + ")";
    }
    const auto definition = analysis.definition_of(symbol);
    if (definition) {
        // Lines are counted from 0 inside the server, so one is added for the reader.
        text += "\n\ndefined at " + std::filesystem::path(definition->file).filename().string() + ":" +
                std::to_string(definition->line + 1) + ": `" +
                std::string(analysis.line_text(definition->file, definition->line)) + "`";
    } else if (role != SymbolRole::undefined) {
        text += "\n\ndefined before the source (-D or the chip's own names)";
    }
    return text;
}

std::string statement_text(const StatementLine& statement) {
    // The page is counted from address 0, not from the start of the bank: address 0A12H is in bank
    // 1 (0A12H >> 11) and page 10 (0A12H >> 8).
    std::string text = "address " + hex(statement.address, 4) + ", bank " +
                       std::to_string(statement.address >> bankShift) + ", page " +
                       std::to_string(statement.address >> pageShift);
    if (statement.byteCount > 0) {
        text += "\n\nbytes";
        for (const uint8_t byte : statement.bytes) text += " " + upper_hex(byte, 2);
        // The record can hold fewer bytes than the statement produced; the text then ends with an
        // ellipsis and the full count.
        if (statement.byteCount > statement.bytes.size()) {
            text += " … (" + std::to_string(statement.byteCount) + " bytes)";
        }
    }
    if (statement.clocks > 0) {
        text += "\n\n" + std::to_string(statement.clocks) + " clocks (" +
                std::to_string(statement.clocks / isa::clocksPerCycle) + " cycles)";
    }
    return text;
}

json hover_value(const std::string& markdown, const TextRange& range) {
    return {{"contents", {{"kind", "markdown"}, {"value", markdown}}}, {"range", range_json(range)}};
}

}  // namespace

json hover_at(const Analysis& analysis, const std::string& path, TextPosition position) {
    // A word that is no symbol does not end the search: it falls through to the statement on the
    // line.
    const auto word = analysis.word_at(path, position);
    if (word) {
        const std::string_view line = analysis.line_text(path, word->line);
        const std::string name(line.substr(word->start, word->end - word->start));
        if (const SymbolRecord* symbol = analysis.symbol_named(name)) {
            return hover_value(symbol_text(analysis, *symbol), *word);
        }
    }
    const auto statements = analysis.statements_at(path, position.line);
    for (const StatementLine* statement : statements) {
        // Statements without bytes are passed over, so when a line has several statements the
        // first one with bytes is shown, and the range is the whole line.
        if (statement->byteCount == 0) continue;
        const auto length = static_cast<uint32_t>(analysis.line_text(path, position.line).size());
        return hover_value(statement_text(*statement), {path, position.line, 0, length});
    }
    // Becomes a JSON null, the protocol's answer for no hover.
    return nullptr;
}

}  // namespace tolva::lsp
