#pragma once
// The options record: everything the command line settles, filled once by the
// driver and read by every part of the assembler.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tolva/instruction_set.h"
#include "tolva/warnings.h"

namespace tolva {

/// The listing level of a pass for which no listing was requested.
inline constexpr int16_t noListingLevel = -12345;

/// How diagnostics are written: the classic form on standard output, or the
/// GNU form ("file:line:column: error: message") on standard error.
enum class ErrorFormat : uint8_t { classic, gnu };

/// The errors after which a pass gives up unless "--max-errors" says otherwise.
inline constexpr uint32_t defaultErrorLimit = 100000;
/// The lines a pass reads at most unless "--max-lines" says otherwise: about
/// 2,000 times the largest real program.
inline constexpr uint32_t defaultLineLimit = 10000000;

/// One "-D" definition, in command-line order. The symbol table keeps the
/// first definition of a name, so a repeated name keeps its first value.
struct SymbolDefinition {
    std::string name;
    int32_t value;
};

/// Addresses from `first` through `last`, both included.
struct AddressRange {
    uint16_t first;
    uint16_t last;
};

/// The widest listing page "-w" sets.
inline constexpr uint16_t maximumPageWidth = 200;

struct AssemblerOptions {
    std::string banner;            // "Tolva Assembler for i8048/49/50 [1.30]."
    bool verbose = false;
    bool quiet = false;
    bool showCycles = false;
    uint16_t textColumn = 25;      // listing column where the source text starts
    uint16_t pageHeight = 65;      // 0: no paging
    uint16_t pageWidth = 79;
    bool listMacros = false;
    bool symbolTable = false;
    bool usageMap = false;
    bool debugInfo = false;
    uint16_t objectFormat = 0;     // 0 binary, 1 S-records, 2 Intel hex
    uint8_t fillByte = 0xFF;
    bool ignoreCase = false;
    int16_t pass1ListingLevel = 0;  // noListingLevel after parsing when no listing
    int16_t pass2ListingLevel = 0;
    bool disableOptimizations = false;  // "-n": the run starts with optimizationState 1
    std::string includePath = ";";      // entries separated by ";", the first one empty
    std::string sourceName;        // once located, the name under which the source was found
    std::string objectName;
    std::string listingName;       // "-" stands for standard output
    std::string debugName;
    std::string title;
    std::vector<SymbolDefinition> definitions;

    // The long options; their defaults give the classic behaviour.
    ErrorFormat errorFormat = ErrorFormat::classic;
    uint32_t errorLimit = defaultErrorLimit;  // "--max-errors=0" gives no limit
    uint32_t lineLimit = defaultLineLimit;    // "--max-lines=0" gives no limit
    std::string dependencyName;    // "--deps=": where the make rule goes, empty for none
    std::string dependencyTarget;  // "--deps-target=": the rule's target instead of the object file
    std::string cpuName;           // "--cpu=": the chip as named, for the listing; empty without the option
    InstructionSet instructionSet = InstructionSet::mcs48;
    uint16_t memorySize = mcs48MemorySize;  // the chip's, in force until a memsize
    std::optional<AddressRange> binaryRange;  // "--binary-range=": the addresses a binary file holds
    bool warningsAsErrors = false;  // "--warnings=error": each warning is reported and counted as an error
    WarningSet disabledWarnings;    // "--no-warn=": the kinds not reported
    bool selectBanks = false;      // "--select-banks": a sel mb0 or sel mb1 before a jmp or call into the other bank

    // What a library client asks for.
    bool writesNothing = false;      // no file created or removed, nothing printed
    bool recordsSymbolUses = false;  // the result lists every use of each name
    /// The result holds the memory image, the symbols and the statements. The
    /// command line, which has written them to its files, turns it off: it
    /// needs only the exit status.
    bool keepsResult = true;

    /// Progress messages go to standard error, unless "-q" or the GNU form,
    /// which keeps standard error for the diagnostics that tools read.
    bool shows_progress() const { return !quiet && errorFormat == ErrorFormat::classic; }
};

}  // namespace tolva
