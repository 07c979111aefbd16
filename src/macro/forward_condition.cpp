#include "macro/forward_condition.h"

#include <string>
#include <string_view>

#include "input/input_context.h"
#include "input/input_stack.h"
#include "macro/conditional_state.h"
#include "macro/macro_context.h"
#include "operand/lexer_tables.h"
#include "pass_state.h"
#include "reporter.h"
#include "symbols/symbol_table.h"
#include "tolva/warnings.h"

namespace tolva {

namespace {

bool is_name_character(char c) { return lexer_tables::nameCharacters[static_cast<unsigned char>(c)]; }

/// Whether `name`, which stands in `line`, is there before as a whole word
/// too: the condition has read it before.
bool read_before_in_line(std::string_view line, std::string_view name) {
    const size_t nameAt = static_cast<size_t>(name.data() - line.data());
    for (size_t at = line.find(name); at < nameAt; at = line.find(name, at + 1)) {
        const bool wordStart = at == 0 || !is_name_character(line[at - 1]);
        const bool wordEnd = !is_name_character(line[at + name.size()]);
        if (wordStart && wordEnd) return true;
    }
    return false;
}

bool is_defined(SymbolType type) { return type == SymbolType::constant || type == SymbolType::variable; }

std::string warning_text(std::string_view name) {
    return "'" + std::string(name) + "' is defined after this condition and counts as 0 here";
}

}  // namespace

void note_condition_name(MacroContext& context, std::string_view name, SymbolType type, const Symbol* symbol) {
    const char* const line = context.input.lineBuffer.data();
    // A name absent from the table comes back as a constant without a symbol.
    const bool defined = symbol != nullptr && is_defined(type);
    if (context.pass.passIndex == 0) {
        if (defined || read_before_in_line(line, name)) return;
        context.conditionals.earlyReads.push_back({std::string(name), context.reporter.place_of_line(line)});
        return;
    }
    // Defined in pass 1 and not yet again in pass 2: pass 1 read it here before its definition.
    if (!defined || symbol->lastDefinitionPass != 0 || read_before_in_line(line, name)) return;
    context.reporter.warn(Warning::forwardCondition, warning_text(name));
}

void warn_about_early_reads(MacroContext& context) {
    for (const ConditionalState::EarlyRead& read : context.conditionals.earlyReads) {
        const Symbol* symbol = context.symbols.find_symbol(read.name).node;
        if (symbol != nullptr && is_defined(symbol->type)) {
            context.reporter.warn_at(Warning::forwardCondition, warning_text(read.name), read.place);
        }
    }
    context.conditionals.earlyReads.clear();
}

}  // namespace tolva
