#pragma once
// Tolva as a library: one call assembles a program on a platform and hands
// back everything the run found, as plain values that the caller owns.
// The command-line program is a client of the same call.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tolva/assembler_options.h"
#include "tolva/diagnostic.h"
#include "tolva/platform.h"
#include "tolva/source_span.h"
#include "tolva/symbol_type.h"

namespace tolva {

/// One name of the symbol table as pass 2 left it.
struct SymbolRecord {
    std::string name;
    int32_t value = 0;
    /// Constant, variable, macro; undefined for a name that was used and never defined.
    SymbolType kind = SymbolType::undefined;
    /// The attribute byte its definer gave it (`equ`, `set`, a label, ...).
    uint8_t attribute = 0;
    /// Where the name was first defined: file, line and the column of its line's start.
    /// Line 0 for the names defined before the source ("-D", the processor's).
    SourcePosition definition;
    /// Where operands of the last pass that ran used the name, in the order
    /// read; empty unless `AssemblerOptions::recordsSymbolUses` asks for them.
    /// They are off by default: keeping them costs 1,000 to 2,000 machine
    /// instructions a line on programs full of names.
    std::vector<SourcePosition> uses;
};

/// The macro expansion a statement came from.
struct ExpansionRecord {
    std::string macro;
    /// The number the expansion's local names get: 1 for the first expansion of the pass.
    uint16_t number = 0;
};

/// One statement of pass 2, the line map's entry.
struct StatementLine {
    std::string file;  ///< the innermost file, as opened
    uint32_t line = 0;
    uint16_t address = 0;
    /// The bytes emitted, as many as `byteCount` but at most the first eight.
    std::vector<uint8_t> bytes;
    uint16_t byteCount = 0;
    /// Oscillator clocks, 15 a machine cycle.
    uint16_t clocks = 0;
    std::optional<ExpansionRecord> expansion;  ///< none for a line of a file
};

struct AssemblyResult {
    /// The exit status the command-line program would return (0 for success).
    int exitStatus = 0;
    /// The code memory, 65,536 bytes; unused bytes hold the fill byte.
    std::vector<uint8_t> memory;
    /// Per address: whether the program stored a byte there.
    std::vector<bool> used;
    uint16_t startAddress = 0;
    /// The addresses the object file covers: the memory size in force when
    /// the run ended, 65,536 for the whole address space.
    uint32_t memorySize = 65536;
    /// The chip in force when the run ended, as "--cpu" or the last `cpu` statement named it and
    /// the chips' table spells it ("80C49"); empty when none was named (the 8048's instruction set).
    std::string cpuName;
    /// In the order the names were entered.
    std::vector<SymbolRecord> symbols;
    /// The statements of pass 2, in the order assembled.
    std::vector<StatementLine> statements;
    /// Every file the run read, in the order first opened, as a dependency file lists them.
    std::vector<std::string> filesRead;
    /// Every diagnostic the run reported, errors, warnings and notes, in order.
    std::vector<Diagnostic> diagnostics;
};

/// Options for assembling `sourceName` with every default of the command line,
/// writing nothing: no file is created or removed and nothing is printed.
/// The platform is asked for the environment (INCLUDE, the include path) as the
/// command line would be.
AssemblerOptions options_for_source(const std::string& sourceName, Platform& platform);

/// Assembles the program the options name, reading through `platform`.
/// With `options.writesNothing` the run leaves the platform's files and
/// console streams as they were; otherwise it writes what the command line
/// would. The result owns all of its data. Never throws for a fault of the
/// program or of its files: they are in the diagnostics and the exit status.
AssemblyResult assemble(const AssemblerOptions& options, Platform& platform);

}  // namespace tolva
