/*
 * Runs pass 2 once in silence to collect the symbol definitions it leaves, then restores the state
 * saved before it. Nothing is run, and no value returned, unless the definitions are needed.
 */
#include "driver/pass_two_preview.h"

#include "assembly.h"
#include "driver/pass_start.h"
#include "driver/run_snapshot.h"
#include "exit_status.h"
#include "statement/statement_loop.h"

namespace tolva {

namespace {

bool any_variable(const SymbolTable& symbols) {
    bool found = false;
    symbols.for_each_symbol([&](const Symbol& symbol) { found = found || symbol.type == SymbolType::variable; });
    return found;
}

bool preview_needed(const Assembly& as) {
    const bool symbolsShown = as.options.symbolTable || as.options.debugInfo;
    // The variable search comes last because it walks the symbol table; the cheaper tests can rule
    // the preview out first.
    return symbolsShown && as.pass.errorCount == 0 && any_variable(as.symbols);
}

void run_silent_pass_2(Assembly& as) {
    if (!open_source_file(as.inputContext, as.options.sourceName)) throw ExitRequest{exit_status::fileError};
    begin_pass(as, 1, noListingLevel);
    run_statement_loop(as);
}

}  // namespace

std::optional<std::vector<SymbolTable::Definition>> definitions_after_pass_2(Assembly& as) {
    if (!preview_needed(as)) return std::nullopt;
    // Must be taken before anything below changes the run.
    const RunSnapshot passOne(as);
    // Like a repeated pass 1: nothing reaches the console, the listing or the debug file.
    as.pass.repeating = true;
    as.diagnostics.begin_holding();
    try {
        run_silent_pass_2(as);
    } catch (...) {
        // A run that ends the program shows why.
        as.pass.repeating = false;
        as.diagnostics.show_held();
        throw;
    }
    // Read before the restore, while the symbols still hold what pass 2 gave them.
    std::vector<SymbolTable::Definition> definitions = as.symbols.definitions();
    as.diagnostics.drop_held();
    passOne.restore_listing(as.listing);
    passOne.restore(as);
    return definitions;
}

}  // namespace tolva
