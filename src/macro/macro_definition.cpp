// The `macro` directive: reads a macro's parameter list and its body lines up
// to `endm` and, in pass 1, stores the body with the macro's name.

#include <memory>
#include <string>
#include <utility>

#include "macro/body_reader.h"
#include "macro/macro_context.h"
#include "macro/macro_directives.h"
#include "macro/macro_expansion.h"
#include "macro/macro_host.h"
#include "operand/value_stack.h"
#include "pass_state.h"
#include "reporter.h"
#include "symbols/symbol_table.h"

namespace tolva {

namespace {

/// Gives the macro its body from here on. Pass 1 enters the name; pass 2 finds
/// it entered and stores the body again, so that a call expands the definition
/// in force at its point of the source in both passes, also when a later
/// definition replaces it.
ErrorCode store_body(MacroContext& context, const std::string& name, MacroBody body) {
    if (context.pass.passIndex == 0 &&
        context.symbols.define_symbol(name, 0, SymbolType::macro, 0, context.pass.passIndex) != ErrorCode::ok) {
        context.reporter.explain_definition_error(name, ErrorCode::redefinition);
        return ErrorCode::redefinition;
    }
    Symbol* macro = context.symbols.find_symbol(name).node;
    if (macro == nullptr || macro->type != SymbolType::macro) {
        return context.pass.passIndex == 0 ? ErrorCode::macroDefinitionError : ErrorCode::ok;
    }
    macro->macroBody = std::make_shared<const MacroBody>(std::move(body));
    return ErrorCode::ok;
}

}  // namespace

ErrorCode dir_macro(MacroContext& context, uint16_t) {
    const std::string name = context.statement.take_label();
    context.statement.macro_header_read();

    Definition definition;
    const ErrorCode listed = read_name_list(context, definition.parameters);
    if (listed == ErrorCode::macroDefinitionError) fail_definition(context, definition);
    else if (listed != ErrorCode::ok) return listed;
    context.values.clear();

    // A body that the end of its file cuts short is still stored.
    const ErrorCode read = read_body(context, definition, BodyKind::macro);
    if (read != ErrorCode::ok && read != ErrorCode::macroDefinitionError) return read;
    if (!definition.failed) {
        if (const ErrorCode stored = store_body(context, name, std::move(definition.body)); stored != ErrorCode::ok) {
            return stored;
        }
    }
    return read;
}

/// `endm` and `local` reach the statement loop only outside a definition
/// (inside one, `dir_macro` reads them), and `endr` only outside a repetition
/// block: the argument is the error to report, "Endm, exitm or local used outside macro".
ErrorCode dir_outside_macro(MacroContext&, uint16_t argument) { return static_cast<ErrorCode>(argument); }

ErrorCode dir_exitm(MacroContext& context, uint16_t) { return pop_macro_level(context.expansions); }

}  // namespace tolva
