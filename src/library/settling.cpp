#include "library/settling.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "assembly.h"
#include "exit_status.h"
#include "library/pass_start.h"
#include "library/run_snapshot.h"
#include "statement/statement_loop.h"

namespace tolva {

namespace {

/// The first run counts.
constexpr int maximumRuns = 10;

using Definitions = std::vector<SymbolTable::Definition>;

/// The number of the first symbol whose definition as a label or constant
/// differs between two runs, or of the first symbol that only one run has; a
/// symbol still carried over was defined in the run before and not in this
/// one. Nothing when every label and constant agrees.
std::optional<size_t> first_change(const Definitions& before, const Definitions& after) {
    for (size_t number = 0; number < after.size(); ++number) {
        if (number >= before.size() || after[number].type == SymbolType::carried) return number;
        const bool constant =
            before[number].type == SymbolType::constant || after[number].type == SymbolType::constant;
        if (constant && before[number] != after[number]) return number;
    }
    if (before.size() != after.size()) return after.size();
    return std::nullopt;
}

bool labels_and_constants_agree(const Definitions& before, const Definitions& after) {
    return !first_change(before, after).has_value();
}

/// The name of symbol `number` in the order the names were entered; empty past the last.
std::string name_of_symbol(const SymbolTable& symbols, size_t number) {
    std::string name;
    size_t at = 0;
    symbols.for_each_symbol([&](const Symbol& symbol) {
        if (at++ == number) name = symbol.name;
    });
    return name;
}

bool any_undefined(const SymbolTable& symbols) {
    bool found = false;
    symbols.for_each_symbol([&](const Symbol& symbol) { found = found || symbol.type == SymbolType::undefined; });
    return found;
}

void run_pass_1_again(Assembly& as, const PassOneStart& start) {
    as.diagnostics.drop_held();
    as.symbols.carry_over(start.predefinedSymbols);
    as.image.init_image(as.options.fillByte);
    as.location = start.location;
    if (!open_source_file(as.inputContext, as.options.sourceName)) throw ExitRequest{exit_status::fileError};
    begin_pass(as, 0, noListingLevel);
    run_statement_loop(as);
}

}  // namespace

void settle_forward_references(Assembly& as, const PassOneStart& start) {
    ForwardReferences& forward = as.forwardReferences;
    if (as.pass.errorCount != 0 || forward.guesses_hold() || any_undefined(as.symbols)) {
        forward.forget_long_forms();
        return;
    }
    // What the repeated runs must leave as the first run left it.
    const RunSnapshot first(as);
    as.pass.repeating = true;
    as.diagnostics.begin_holding();
    // The definitions of the last two runs.
    Definitions before;
    Definitions previous = first.definitions;
    bool settled = false;
    try {
        for (int run = 2; run <= maximumRuns && !settled; ++run) {
            run_pass_1_again(as, start);
            before = std::move(previous);
            previous = as.symbols.definitions();
            settled = labels_and_constants_agree(before, previous);
        }
    } catch (...) {
        // A run that ends the program shows why.
        as.pass.repeating = false;
        as.diagnostics.show_held();
        throw;
    }
    as.pass.repeating = false;
    first.restore_listing(as.listing);
    if (settled && !labels_and_constants_agree(first.definitions, previous)) {
        as.diagnostics.show_held();
        return;
    }
    // The GNU form points at a name that still moved.
    const std::optional<size_t> moved = first_change(before, previous);
    as.diagnostics.drop_held();
    first.restore(as);
    as.forwardReferences.forget_long_forms();
    if (!settled) {
        const std::string text = "Layout did not settle after " + std::to_string(maximumRuns) + " passes";
        const std::string name = moved ? name_of_symbol(as.symbols, *moved) : std::string();
        const std::string subject = name.empty() ? std::string() : "'" + name + "' still changes";
        as.diagnostics.print_run_warning(text, subject, as.diagnostics.first_definition(name));
    }
}

}  // namespace tolva
