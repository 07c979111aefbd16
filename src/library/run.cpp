#include "library/run.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "assembly.h"
#include "codegen/data_directives.h"
#include "exit_status.h"
#include "library/file_names.h"
#include "library/output_clashes.h"
#include "library/pass_start.h"
#include "library/pass_two_preview.h"
#include "library/run_outputs.h"
#include "library/settling.h"
#include "listing/diagnostics.h"
#include "listing/listing.h"
#include "listing/reports.h"
#include "macro/forward_condition.h"
#include "product.h"
#include "statement/chip_selection.h"
#include "statement/statement_loop.h"
#include "statement/word_lookup.h"

namespace tolva {

namespace {

void print(Assembly& as, std::string_view text) { as.messages.print(text); }

std::string lines_read_text(const Assembly& as) { return std::to_string(as.pass.linesRead) + " lines read, "; }

std::string error_summary(uint32_t count, int pass) {
    return std::to_string(count) + " error" + (count == 1 ? "" : "s") + " in pass " + std::to_string(pass) + ".\n";
}

void print_banner(Assembly& as) {
    if (as.options.quiet || as.listing.writer.is_on_console()) return;
    print(as, as.options.banner + "  " + std::string(copyrightLine) + "\n");
    if (as.options.verbose) print(as, "\n");
}

/// Constants get the attribute byte of `equ`.
constexpr uint8_t constantAttribute = 0x50;

/// Enters the "-D" symbols and then the processor symbol; a name defined
/// first keeps its value, so "-D__8048__=5" stays 5.
void define_predefined_symbols(Assembly& as) {
    for (const SymbolDefinition& definition : as.options.definitions) {
        as.symbols.define_symbol(definition.name, definition.value, SymbolType::constant, constantAttribute, 0);
    }
    as.symbols.define_symbol("__8048__", 1, SymbolType::constant, constantAttribute, 0);
    as.symbols.mark_predefined();
    as.pass.processorCode = 0x6901F700;
    as.debug.write_processor_code(as.pass.processorCode);
}

void open_main_source(Assembly& as) {
    if (!open_source_file(as.inputContext, as.options.sourceName)) {
        throw ExitRequest{exit_status::fileError};
    }
}

/// The symbol table (with "-t") and the symbols of the debug file. They show
/// the value each name has when pass 2 ends: for a name that `set` or "="
/// gives values, the one of its last assignment in pass 2. `lookedAhead`:
/// the first run of pass 1 met a name before its definition.
void write_symbols(Assembly& as, bool lookedAhead) {
    const auto write = [&as] {
        if (as.options.symbolTable) list_symbol_table(as.symbols, as.listing, as.options);
        as.debug.write_symbols(as.symbols);
    };
    const std::optional<std::vector<SymbolTable::Definition>> passTwo = definitions_after_pass_2(as, lookedAhead);
    if (!passTwo) {
        write();
        return;
    }
    // Pass 2 starts from the values of pass 1.
    const std::vector<SymbolTable::Definition> passOne = as.symbols.definitions();
    as.symbols.restore(*passTwo);
    write();
    as.symbols.restore(passOne);
}

void run_pass_1(Assembly& as) {
    if (as.options.verbose) print(as, "Pass 1.\n");
    const PassOneStart start{as.symbols.size(), as.location};
    open_main_source(as);
    listing_line_done(as.listing, as.options);
    begin_pass(as, 0, as.options.pass1ListingLevel);
    run_statement_loop(as);
    // Read before the runs that settle the guesses start afresh.
    const bool lookedAhead = as.forwardReferences.guessed() || as.symbols.condition_met_undefined_name();
    settle_forward_references(as, start);
    // A pass cut short at the error limit or stopped at the line limit did not
    // read the lines that may define them.
    if (!as.diagnostics.error_limit_reached() && !as.pass.stoppedAtLineLimit) {
        as.pass.errorCount += report_undefined_names(as.symbols, as.diagnostics, as.messages,
                                                     as.listing, as.options);
    }
    if (as.pass.errorCount != 0) warn_about_early_reads(as.macroContext);
    write_symbols(as, lookedAhead);
}

/// The pass-1 summary; returns whether the listing received any line in pass 1.
bool finish_pass_1(Assembly& as) {
    bool listedInPass1 = as.listing.listingStarted;
    copy_to_listing_file(as.listing, lines_read_text(as));
    if (as.pass.errorCount != 0) {
        print(as, lines_read_text(as) + error_summary(as.pass.errorCount, 1));
        copy_to_listing_file(as.listing, error_summary(as.pass.errorCount, 1) + "\f");
        throw ExitRequest{exit_status::assemblyErrors};
    }
    if (as.options.verbose) print(as, lines_read_text(as) + "no errors in pass 1.\n");
    copy_to_listing_file(as.listing, "no errors in pass 1.\n");
    listing_line_done(as.listing, as.options);
    return listedInPass1;
}

void run_pass_2(Assembly& as, bool listedInPass1) {
    as.pass.passIndex = 1;
    if (as.options.verbose) print(as, "Pass 2.\n");
    if (!open_source_file(as.inputContext, as.options.sourceName)) {
        copy_to_listing_file(as.listing, "Error starting pass 2.\n\f");
        throw ExitRequest{exit_status::fileError};
    }
    // Before the first page header of the pass, which names the chip.
    select_start_chip(as);
    if (listedInPass1 && as.options.pass2ListingLevel > 0) {
        as.listing.lineOnPage = -1;
        listing_line_done(as.listing, as.options);
    }
    begin_pass(as, 1, as.options.pass2ListingLevel);
    run_statement_loop(as);
}

void finish_pass_2(Assembly& as) {
    if (as.pass.errorCount != 0) {
        print(as, error_summary(as.pass.errorCount, 2));
        copy_to_listing_file(as.listing, error_summary(as.pass.errorCount, 2) + "\f");
        throw ExitRequest{exit_status::assemblyErrors};
    }
    if (as.options.verbose) print(as, "No errors in pass 2.\n");
    copy_to_listing_file(as.listing, "No errors in pass 2.\n");
    listing_line_done(as.listing, as.options);
}

/// The definitions go to the GNU form's notes and to a library run's records.
void listen_to_definitions(Assembly& as) {
    DefinitionListener* listener = as.diagnostics.keeps_positions() ? &as.diagnostics : nullptr;
    if (as.records != nullptr) {
        as.records->forward_to(listener);
        listener = as.records;
    }
    as.symbols.listen(listener);
}

/// Both passes and their outputs, with the options settled.
void assemble_program(Assembly& as) {
    select_start_chip(as);
    listen_to_definitions(as);
    if (as.options.disableOptimizations) {
        as.dataDirectives.optimizationState = DataDirectiveState::disabledByCommandLine;
    }
    as.image.init_image(as.options.fillByte);
    locate_source_and_names(as.options, as.platform, as.messages);
    plan_output_files(as);
    open_debug(as);
    open_listing(as);
    print_banner(as);
    if (as.options.verbose) {
        bool enabled = as.dataDirectives.optimizationState == DataDirectiveState::enabled;
        print(as, enabled ? "Optimization enabled.\n" : "Optimization disabled.\n");
    }
    define_predefined_symbols(as);
    run_pass_1(as);
    bool listedInPass1 = finish_pass_1(as);
    run_pass_2(as, listedInPass1);
    as.debug.write_line_records();
    if (as.options.usageMap) list_memory_map(as.image, as.listing, as.options, memory_size(as));
    finish_pass_2(as);
    write_object(as);
}

/// A pass whose errors include an `include` of a device or socket failed on
/// a file, as a source that is one does.
int status_of_refused_files(const Assembly& as, int status) {
    if (status != exit_status::assemblyErrors) return status;
    const auto refused = [](const ReportedError& error) { return error.code == ErrorCode::notAFile; };
    return std::any_of(as.reportedErrors.begin(), as.reportedErrors.end(), refused) ? exit_status::fileError : status;
}

bool is_failure(int status) {
    return status == exit_status::fileError || status == exit_status::assemblyErrors ||
           status == exit_status::outOfMemory;
}

}  // namespace

int run_assembly(Assembly& as) {
    int status = exit_status::success;
    try {
        assemble_program(as);
    } catch (const ExitRequest& request) {
        status = request.status;
    } catch (const std::bad_alloc&) {
        print(as, std::string(productName) + " : " + std::string(error_message(ErrorCode::noMemory)) + ".\n");
        status = exit_status::outOfMemory;
    }
    status = status_of_refused_files(as, status);
    status = close_outputs(as, status);
    status = write_dependencies(as, status);
    if (is_failure(status)) remove_failed_outputs(as);
    return status;
}

}  // namespace tolva
