/*
 * Passes each event of the operand layer to the part of the run that handles it, and returns the
 * struct handlers' errors unchanged.
 */
#include "statement/operand_services.h"

#include "assembly.h"
#include "codegen/structs.h"
#include "macro/forward_condition.h"

namespace tolva {

void OperandServices::condition_name(SymbolType type, const Symbol* symbol) {
    // The name's spelling comes from the lexer's current token, so this must run before the next
    // token is read.
    note_condition_name(as.macroContext, as.lexer.tokenText, type, symbol);
}

void OperandServices::used(const Symbol& symbol, TokenSpan name) {
    if (as.records != nullptr) as.records->used(symbol, name.start);
}

void OperandServices::used_before_definition(const Symbol& symbol, TokenSpan name) {
    as.diagnostics.note_first_use(symbol, name);
}

ErrorCode OperandServices::begin(StructHeader header) { return struct_begin(as.structContext, header); }

ErrorCode OperandServices::field(StructField field) { return struct_field(as.structContext, field); }

ErrorCode OperandServices::space(StructSpace space) { return struct_space(as.structContext, space); }

}  // namespace tolva
