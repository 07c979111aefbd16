/*
 * Builds the completion list for a cursor position. The text before the cursor decides between
 * operation words with macros and operand words with the other symbols. Mnemonics and operand
 * words are filtered by the instruction set of the chip in force, found by scanning the lines
 * above the cursor. The line and the chip come from the text passed in, the symbols from the last
 * analysis, so the two may differ while the user types.
 */
#include "lsp/completion_feature.h"

#include <algorithm>
#include <array>

#include "isa/chips.h"
#include "lsp/symbol_kinds.h"
#include "statement/mnemonic_table.h"

namespace tolva::lsp {

namespace {

using nlohmann::json;

/// The protocol's completion item kinds.
namespace item_kind {
constexpr int function = 3;
constexpr int variable = 6;
constexpr int field = 5;
constexpr int module = 9;
constexpr int keyword = 14;
constexpr int enumMember = 20;
constexpr int constant = 21;
constexpr int structure = 22;
}  // namespace item_kind

/// A register, port or flag name and the instruction sets that have it.
struct OperandWord {
    std::string_view name;
    isa::InstructionSetMask sets;
};

// Each mask has a bit per instruction set, and a word is offered when its mask shares a bit with
// the set in force. `large` is every set except those of the 8021 and 8022.
constexpr isa::InstructionSetMask all = isa::everyInstructionSet;
constexpr isa::InstructionSetMask upi = isa::mask_of(InstructionSet::upi);
constexpr isa::InstructionSetMask small = isa::mask_of(InstructionSet::i8021) | isa::mask_of(InstructionSet::i8022);
constexpr isa::InstructionSetMask large = all & static_cast<isa::InstructionSetMask>(~small);

// A word missing from one family has that bit removed: "bus" carries `large` without `upi`, so it
// is not offered for the 8021, the 8022 or the upi set.
constexpr auto operandWords = std::to_array<OperandWord>({
    {"a", all},      {"c", all},      {"r0", all},     {"r1", all},     {"r2", all},    {"r3", all},
    {"r4", all},     {"r5", all},     {"r6", all},     {"r7", all},     {"t", all},     {"cnt", all},
    {"tcnt", all},   {"p1", all},     {"p2", all},     {"p4", all},     {"p5", all},    {"p6", all},
    {"p7", all},     {"psw", large},  {"bus", large & ~upi}, {"i", large}, {"tcnti", large},
    {"f0", large},   {"f1", large},   {"rb0", large},  {"rb1", large},  {"mb0", large & ~upi},
    {"mb1", large & ~upi}, {"clk", large & ~upi}, {"dbb", upi}, {"sts", upi}, {"dma", upi}, {"flags", upi},
    {"p0", small},   {"an0", isa::mask_of(InstructionSet::i8022)}, {"an1", isa::mask_of(InstructionSet::i8022)},
});

bool mnemonic_on(const MnemonicEntry& row, InstructionSet set) {
    // A row without an instruction is a directive and suits every chip; "out" is also let through
    // without looking at the instruction rows.
    if (row.instruction.empty() || row.name == "out") return true;
    // One form of the mnemonic in the set is enough, even if its other operand forms are missing
    // there.
    for (const isa::InstructionRow& form : isa::instruction_rows()) {
        if (form.mnemonic == row.instruction && isa::has_set(form, set)) return true;
    }
    return false;
}

/// The chip in force at a line: the settings' unless a `cpu` statement above it chose another.
InstructionSet chip_in_force(const Analysis& analysis, std::string_view text, uint32_t line) {
    // The 8048 stands in when no chip is named.
    const isa::Chip* chip = isa::find_chip(analysis.cpu_name().empty() ? "8048" : analysis.cpu_name());
    size_t start = 0;
    // The cursor's own line is not scanned, so a `cpu` statement takes effect from the next line
    // on.
    for (uint32_t above = 0; above < line && start < text.size(); ++above) {
        // Without a further newline find gives npos, which min turns into the end of the text;
        // `start` then passes the size and the loop ends.
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view lineText = text.substr(start, end - start);
        start = end + 1;
        const OperationWord operation = operation_word(lineText);
        if (operation.word != "cpu") continue;
        // Skips the three letters of "cpu" to reach the operand.
        const std::string_view rest = lineText.substr(operation.start + 3);
        const size_t nameStart = rest.find_first_not_of(" \t");
        if (nameStart == std::string_view::npos) continue;
        const size_t nameEnd = rest.find_first_of(" \t\r;", nameStart);
        // The last known chip wins; an unknown name leaves the earlier choice in force, as happens
        // while a name is half typed. With no blank or comment after the name, substr cuts the
        // huge length to the end of the line.
        if (const isa::Chip* named = isa::find_chip(rest.substr(nameStart, nameEnd - nameStart))) chip = named;
    }
    return chip != nullptr ? chip->instructionSet : InstructionSet::mcs48;
}

int item_kind_of(SymbolRole role) {
    switch (role) {
        case SymbolRole::codeLabel: return item_kind::function;
        case SymbolRole::constant: return item_kind::constant;
        case SymbolRole::structName: return item_kind::structure;
        case SymbolRole::structMember: return item_kind::field;
        case SymbolRole::macro: return item_kind::module;
        default: return item_kind::variable;
    }
}

json item(std::string_view label, int kind, std::string_view detail) {
    return {{"label", label}, {"kind", kind}, {"detail", detail}};
}

void add_operation_words(json& items, InstructionSet set) {
    for (const MnemonicEntry& row : mnemonicTable) {
        if (!mnemonic_on(row, set)) continue;
        items.push_back(item(row.name, item_kind::keyword, row.instruction.empty() ? "directive" : "instruction"));
    }
}

void add_operand_words(json& items, InstructionSet set) {
    for (const OperandWord& word : operandWords) {
        if ((word.sets & isa::mask_of(set)) != 0) items.push_back(item(word.name, item_kind::enumMember, "register or port"));
    }
}

void add_symbols(json& items, const Analysis& analysis, bool macros) {
    for (const SymbolRecord& symbol : analysis.result().symbols) {
        const SymbolRole role = role_of(analysis, symbol);
        // `macros` picks one of two halves, macros alone or everything but macros, so that each
        // field of the line gets its own. Names without a definition are left out of both.
        if (role == SymbolRole::undefined || (role == SymbolRole::macro) != macros) continue;
        items.push_back(item(symbol.name, item_kind_of(role), role_name(role)));
    }
}

/// Whether the position is in a line's operation field: after the label, before any operand.
bool in_operation_field(std::string_view line, uint32_t character) {
    const std::string_view before = line.substr(0, std::min<size_t>(character, line.size()));
    const OperationWord operation = operation_word(before);
    const size_t wordEnd = operation.start + operation.word.size();
    // The cursor must touch the end of the operation word, or the place where one would start. "
    // mo" ends at 4, its own length, and is in the field; "  mov " ends its word at 5 but is 6
    // long, so an operand is being typed.
    return wordEnd == before.size() && (operation.start > 0 || operation.word.empty());
}

}  // namespace

json completion_at(const Analysis& analysis, std::string_view text, TextPosition position) {
    json items = json::array();
    const std::string_view line = line_of(text, position.line);
    // Nothing is offered behind a semicolon, but the reply keeps its usual shape with an empty
    // list.
    if (line.substr(0, std::min<size_t>(position.character, line.size())).find(';') != std::string_view::npos) {
        return {{"isIncomplete", false}, {"items", items}};
    }
    const InstructionSet set = chip_in_force(analysis, text, position.line);
    if (in_operation_field(line, position.character)) {
        add_operation_words(items, set);
        add_symbols(items, analysis, true);
    } else {
        add_operand_words(items, set);
        add_symbols(items, analysis, false);
    }
    return {{"isIncomplete", false}, {"items", items}};
}

}  // namespace tolva::lsp
