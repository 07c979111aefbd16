#include "library/pass_two_preview.h"

#include "assembly.h"
#include "library/pass_start.h"
#include "library/run_snapshot.h"
#include "statement/statement_loop.h"

namespace tolva {

namespace {

bool any_variable(const SymbolTable& symbols) {
    bool found = false;
    symbols.for_each_symbol([&](const Symbol& symbol) { found = found || symbol.type == SymbolType::variable; });
    return found;
}

bool preview_needed(const Assembly& as, bool lookedAhead) {
    const bool symbolsShown = as.options.symbolTable || as.options.debugInfo;
    return lookedAhead && symbolsShown && as.pass.errorCount == 0 && any_variable(as.symbols);
}

/// False when the source cannot be opened again; pass 2 proper then says so.
bool run_silent_pass_2(Assembly& as) {
    if (!open_source_file(as.inputContext, as.options.sourceName)) return false;
    begin_pass(as, 1, noListingLevel);
    run_statement_loop(as);
    return true;
}

}  // namespace

std::optional<std::vector<SymbolTable::Definition>> definitions_after_pass_2(Assembly& as, bool lookedAhead) {
    if (!preview_needed(as, lookedAhead)) return std::nullopt;
    const RunSnapshot passOne(as);
    // Like a repeated pass 1: nothing reaches the console, the listing or the debug file.
    as.pass.repeating = true;
    as.diagnostics.begin_holding();
    bool ran = false;
    try {
        ran = run_silent_pass_2(as);
    } catch (...) {
        // A run that ends the program shows why.
        as.pass.repeating = false;
        as.diagnostics.show_held();
        throw;
    }
    std::optional<std::vector<SymbolTable::Definition>> definitions;
    if (ran) definitions = as.symbols.definitions();
    as.pass.repeating = false;
    as.diagnostics.drop_held();
    passOne.restore_listing(as.listing);
    passOne.restore(as);
    return definitions;
}

}  // namespace tolva
