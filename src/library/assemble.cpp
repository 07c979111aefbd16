/*
 * Runs one assembly and packs what it leaves behind into an AssemblyResult. The public entry picks
 * the platform and console, then hands over to a common routine that sets up the Assembly, runs it
 * and copies or moves the results out. Memory, symbols and statements are collected only when the
 * options ask to keep the result; exit status, files read and diagnostics are returned either way.
 */
#include <memory>
#include <optional>
#include <span>

#include "assembly.h"
#include "library/option_defaults.h"
#include "library/run.h"
#include "library/run_outputs.h"
#include "library/run_records.h"
#include "library/silent_platform.h"
#include "platform/console.h"
#include "tolva/assembler.h"

namespace tolva {

namespace {

void copy_memory(const MemoryImage& image, AssemblyResult& result) {
    const std::span<const uint8_t> bytes = image.bytes();
    result.memory.assign(bytes.begin(), bytes.end());
    // One entry per address, all false at first, so the loop can skip bitmap bytes without marks.
    result.used.resize(MemoryImage::imageSize);
    for (uint32_t index = 0; index < MemoryImage::bitmapSize; ++index) {
        const uint8_t marks = image.bitmap_byte(static_cast<uint16_t>(index));
        if (marks == 0) continue;
        // The lowest bit is the lowest address: bit 3 of bitmap byte 2 marks address 19.
        for (uint32_t bit = 0; bit < 8; ++bit) result.used[index * 8 + bit] = ((marks >> bit) & 1u) != 0;
    }
}

std::vector<SymbolRecord> symbol_records(const SymbolTable& symbols, const RunRecords& records) {
    std::vector<SymbolRecord> result;
    result.reserve(symbols.size());
    symbols.for_each_symbol([&](const Symbol& symbol) {
        SymbolRecord record;
        record.name = symbol.name;
        record.value = symbol.value;
        record.kind = symbol.type;
        record.attribute = symbol.flags;
        // A symbol without a recorded definition keeps the record's default position.
        if (const std::optional<SourcePosition> definition = records.definition_of(symbol)) {
            record.definition = *definition;
        }
        record.uses = records.uses_of(symbol);
        result.push_back(std::move(record));
    });
    return result;
}

// Moves the strings and bytes out of the kept statements, so it can be called only once per run.
std::vector<StatementLine> statement_lines(std::vector<KeptStatement>& kept) {
    std::vector<StatementLine> lines;
    lines.reserve(kept.size());
    for (KeptStatement& statement : kept) {
        StatementLine line{std::move(statement.file), statement.line,         statement.address,
                           std::move(statement.bytes), statement.byteCount,   statement.clocks,
                           std::nullopt};
        // An empty macro name means the statement came from no expansion, and the field stays
        // empty.
        if (!statement.macro.empty()) line.expansion = ExpansionRecord{std::move(statement.macro), statement.expansionNumber};
        lines.push_back(std::move(line));
    }
    return lines;
}

AssemblyResult assemble_on(const AssemblerOptions& options, Platform& platform, Console console) {
    Assembly as(platform, console);
    as.options = options;
    std::optional<RunRecords> records;
    if (options.keepsResult) {
        records.emplace(as.diagnostics, as.input, options.recordsSymbolUses);
        // Must be set before run_assembly, and records must outlive the run, as the assembly holds
        // a plain pointer to it.
        as.records = &*records;
    }
    AssemblyResult result;
    result.exitStatus = run_assembly(as);
    if (records) {
        copy_memory(as.image, result);
        result.startAddress = as.location.startAddress;
        result.memorySize = memory_size(as);
        result.cpuName = std::string(as.chip.name);
        result.symbols = symbol_records(as.symbols, *records);
        result.statements = statement_lines(records->statements());
    }
    result.filesRead = as.input.filesRead.in_order();
    result.diagnostics = std::move(as.shownDiagnostics);
    return result;
}

}  // namespace

AssemblerOptions options_for_source(const std::string& sourceName, Platform& platform) {
    AssemblerOptions options = default_options();
    options.sourceName = sourceName;
    settle_options(options, platform, false);
    // Set after settle_options, so nothing settled there can undo it.
    options.writesNothing = true;
    return options;
}

AssemblyResult assemble(const AssemblerOptions& options, Platform& platform) {
    if (!options.writesNothing) return assemble_on(options, platform, host_console(platform));
    SilentPlatform silent(platform);
    DiscardingStream dropped;
    // Both console streams share the one that drops its output; diagnostics still reach the caller
    // through the result.
    return assemble_on(options, silent, Console{dropped, dropped});
}

}  // namespace tolva
