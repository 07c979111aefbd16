/*
 * Forwards what the macro and conditional directives ask for to the running assembly, changing
 * only the statement's label and macro mark.
 */
#include "statement/loop_macro_host.h"

#include "assembly.h"
#include "operand/token_reader.h"
#include "statement/statement_delivery.h"

namespace tolva {

Token LoopMacroHost::next_word() { return next_token(as.operandContext, true); }

std::string LoopMacroHost::take_label() {
    // Copied before the clearing, after which the statement counts as unlabelled.
    std::string label(as.statement.labelName);
    as.statement.labelName = {};
    return label;
}

void LoopMacroHost::macro_header_read() {
    if (as.records != nullptr) as.records->macro_header_read();
}

void LoopMacroHost::note_line_source(bool fromExpansion) { as.statement.fromMacro = fromExpansion; }

void LoopMacroHost::list_line() { list_current_statement(as); }

}  // namespace tolva
