#pragma once
// The context of one assembly run. Everything the run changes lives here, so
// that runs are independent of one another and need no process-wide state.

#include <cstdint>
#include <memory>
#include <vector>

#include "chip_state.h"
#include "codegen/bank_state.h"
#include "codegen/data_directives.h"
#include "codegen/emitter.h"
#include "codegen/encoder_context.h"
#include "codegen/forward_references.h"
#include "codegen/location.h"
#include "codegen/memory_banks.h"
#include "codegen/memory_image.h"
#include "codegen/structs.h"
#include "input/input_context.h"
#include "input/input_stack.h"
#include "listing/diagnostics.h"
#include "listing/listing_context.h"
#include "listing/listing_state.h"
#include "listing/message_printer.h"
#include "macro/conditional_state.h"
#include "macro/expansion_context.h"
#include "macro/macro_context.h"
#include "macro/macro_state.h"
#include "operand/input_lines.h"
#include "operand/lexer_state.h"
#include "operand/operand_context.h"
#include "operand/operand_state.h"
#include "operand/value_stack.h"
#include "output/debug_file.h"
#include "output/output_files.h"
#include "pass_state.h"
#include "platform/console.h"
#include "platform/replaying_platform.h"
#include "statement/input_events.h"
#include "statement/loop_macro_host.h"
#include "statement/operand_services.h"
#include "statement/struct_line_lister.h"
#include "statement/word_lookup.h"
#include "statement_state.h"
#include "symbols/run_recorder.h"
#include "symbols/symbol_table.h"
#include "tolva/assembler_options.h"
#include "tolva/error_code.h"
#include "tolva/platform.h"

namespace tolva {

struct Assembly {
    Assembly(Platform& host, Console console)
        : platform(host),
          console(console),
          messages(console.messages),
          emitter(image, location, statement, pass),
          diagnostics(messages, console.errors, listing, options, input, lexer, pass,
                      reportedErrors, shownDiagnostics),
          inputEvents(listing, debug),
          inputContext{input, platform, console.errors, options, pass, inputEvents, diagnostics},
          expansions(inputContext, conditionals, macros),
          macroHost(*this),
          macroContext{inputContext, input, expansions, conditionals, lexer, values, symbols, options, pass, diagnostics,
                       macroHost},
          bankContext{banks, location, chip, options, statement, emitter, forwardReferences, operands, diagnostics},
          encoderContext{values, operands, location, statement, emitter, pass, forwardReferences, chip, bankContext,
                         diagnostics},
          dataDirectiveContext{values, operands, location, statement, emitter, image, pass, symbols,
                               forwardReferences, dataDirectives, bankContext, diagnostics},
          structLines(listing, options, input),
          structContext{structDefinition, values, symbols, pass, lexer, structLines, diagnostics},
          inputLines(inputContext),
          operandServices(*this),
          operandContext{lexer,
                         values,
                         operands,
                         symbols,
                         input,
                         pass,
                         location,
                         statement.conditionalStatement,
                         diagnostics,
                         console.messages,
                         operandServices,
                         operandServices},
          listingContext{listing, options, pass, operands, values, diagnostics} {
        listing.chip = &chip;
        lexer.read_from(input.lineBuffer, inputLines, options);
        lexer.words = &word_table(InstructionSet::mcs48);
    }
    Assembly(const Assembly&) = delete;
    Assembly& operator=(const Assembly&) = delete;

    /// The host's services; a FIFO among the inputs is read once and replayed to later passes.
    ReplayingPlatform platform;
    /// Where the run's messages and progress go: the host's console streams on the command line.
    /// The GNU form of the diagnostics goes with the progress, to standard error there.
    Console console;
    /// The one printer of the console's messages.
    MessagePrinter messages;
    AssemblerOptions options;

    // A record per concern. The run's start of a pass calls the begin_pass
    // of each; the symbol table, the memory image, the location's bounds, the
    // optimisation state (when 0 or 1) and the listing's page position and
    // title carry on into pass 2.
    PassState pass;
    ChipState chip;
    Location location;
    BankState banks;
    InputStack input;
    LexerState lexer;
    ValueStack values;
    OperandState operands;
    StatementState statement;
    SymbolTable symbols;
    MemoryImage image;
    DataDirectiveState dataDirectives;
    ConditionalState conditionals;
    MacroState macros;
    ListingState listing;
    StructState structDefinition;
    ForwardReferences forwardReferences;
    /// The debug-information file, open only with "-g".
    DebugFile debug;
    /// The files the run writes, named before the first one is created.
    OutputFiles outputs;

    /// What a library run keeps for its result; null for the command line. Owned by the library call.
    RunRecorder* records = nullptr;

    std::vector<ReportedError> reportedErrors;
    /// Every diagnostic the run printed, errors, warnings and notes, in order.
    std::vector<Diagnostic> shownDiagnostics;
    /// The views below work on the members above, so they are constructed after them.
    Emitter emitter;
    Diagnostics diagnostics;
    InputEvents inputEvents;
    InputContext inputContext;
    ExpansionContext expansions;
    LoopMacroHost macroHost;
    MacroContext macroContext;
    BankContext bankContext;
    EncoderContext encoderContext;
    DataDirectiveContext dataDirectiveContext;
    StructLineLister structLines;
    StructContext structContext;
    InputLines inputLines;
    OperandServices operandServices;
    OperandContext operandContext;
    ListingContext listingContext;
};

}  // namespace tolva
