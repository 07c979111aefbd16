/*
 * Fills a LoadedProgram with memory, names and the source lines of its instructions. load_program
 * goes one of two ways by the file's name: a source is assembled in memory, and anything else is
 * read as an image. A debug file may then add names, and lines too where none are known yet.
 * Cutting the memory to the chip's address space comes last. Each step returns an exit status, and
 * the first that is not 0 ends the load.
 */
#include "simulator/program_loader.h"

#include <algorithm>
#include <ostream>

#include "driver/options.h"
#include "exit_status.h"
#include "images/debug_lines.h"
#include "images/debug_names.h"
#include "images/file_contents.h"
#include "images/image.h"
#include "isa/decoder.h"
#include "listing/gnu_messages.h"
#include "platform/posix_platform.h"
#include "simulator/stream_platform.h"
#include "symbols/name_compare.h"
#include "tolva/assembler.h"

namespace tolva {

namespace {

/// The symbol's attribute bits 4 to 6: 0 for a code label.
constexpr uint8_t symbolClassMask = 0x70;

/// The options of `tolva [ASSEMBLER OPTIONS] SOURCE` with --cpu in front when
/// tolva-sim's --cpu was given; false when the assembler refused them or
/// showed its help (it has printed why).
bool source_options(const SimulatorCommand& command, Platform& platform, AssemblerOptions& options) {
    std::vector<std::string> arguments;
    // Without the option nothing is added, so the simulator's default chip is not forced on a
    // source that names its own.
    if (command.cpuGiven) arguments.push_back("--cpu=" + command.cpu);
    arguments.insert(arguments.end(), command.assemblerOptions.begin(), command.assemblerOptions.end());
    arguments.push_back(command.programName);
    try {
        // The assembler's parser asks to end the program by throwing ExitRequest. Caught here, it
        // becomes a plain false, and assemble_source returns the usage status.
        options = parse_command_line(arguments, platform);
    } catch (const ExitRequest&) {
        return false;
    }
    // Both are set after the parsing, so the user's assembler options cannot undo them.
    // assemble_source needs the kept result for the memory, symbols and statements.
    options.writesNothing = true;
    options.keepsResult = true;
    return true;
}

int assemble_source(const SimulatorCommand& command, LoadedProgram& program, std::ostream& standardOutput,
                    std::ostream& standardError) {
    PosixPlatform host;
    StreamPlatform platform(host, standardOutput, standardError);
    AssemblerOptions options;
    if (!source_options(command, platform, options)) return exit_status::usage;
    const AssemblyResult result = assemble(options, platform);
    GnuMessages messages(platform.standard_error());
    // The diagnostics are printed before the status is looked at, so those of a successful
    // assembly show as well.
    for (const Diagnostic& diagnostic : result.diagnostics) messages.print(diagnostic);
    // A file error keeps its own status; any other failure counts as assembly errors.
    if (result.exitStatus == exit_status::fileError) return exit_status::fileError;
    if (result.exitStatus != exit_status::success) return exit_status::assemblyErrors;
    program.memory = result.memory;
    program.chipName = result.cpuName;
    for (const SymbolRecord& symbol : result.symbols) {
        const bool defined = symbol.kind == SymbolType::constant || symbol.kind == SymbolType::variable;
        // The name maps hold 16-bit values, and the cast below would turn 0x10000 into 0, so
        // symbols out of range are left out.
        if (!defined || symbol.value < 0 || symbol.value > 0xFFFF) continue;
        const auto value = static_cast<uint16_t>(symbol.value);
        program.names.add_name(symbol.name, value);
        // Every symbol kept here can be given to --until, but only a code label may name an
        // address: attribute 0x0F masks to 0 and is one, 0x10 does not.
        if ((symbol.attribute & symbolClassMask) == 0) program.names.add_label(symbol.name, value);
    }
    for (const StatementLine& statement : result.statements) {
        // A statement that puts down bytes but takes no clocks is not an instruction, and neither
        // is one without bytes.
        const bool instruction = statement.clocks > 0 && statement.byteCount > 0;
        if (instruction) program.instructionLines.push_back({statement.address, statement.file, statement.line});
    }
    return exit_status::success;
}

int read_image_file(const SimulatorCommand& command, LoadedProgram& program, std::ostream& standardError) {
    std::string content;
    if (!read_file_contents(command.programName, content)) {
        standardError << "tolva-sim: cannot read " << command.programName << "\n";
        return exit_status::fileError;
    }
    Image image;
    std::string error;
    if (!read_image(content, image_format(command.programName, content), image, error)) {
        standardError << "tolva-sim: " << command.programName << ": " << error << "\n";
        return exit_status::fileError;
    }
    program.memory = std::move(image.bytes);
    return exit_status::success;
}

/// The instructions of an image's debug line records: each record's line
/// holds the instructions from its address up to the next record's (the
/// last record one instruction).
std::vector<InstructionLine> instruction_lines(const std::vector<DebugLine>& records, const isa::Chip& chip,
                                               const std::vector<uint8_t>& memory) {
    std::vector<InstructionLine> lines;
    for (size_t index = 0; index < records.size(); ++index) {
        const DebugLine& record = records[index];
        // `end` is exclusive: with records at 0x10 and 0x13, the first covers 0x10 to 0x12. Of two
        // records at the same address the first covers nothing, so the address is not listed
        // twice.
        const size_t end = index + 1 < records.size() ? records[index + 1].address : record.address + 1U;
        for (size_t address = record.address; address < end && address < memory.size();) {
            // At the last byte of memory the second byte is given as 0, so that the decoder gets
            // its two bytes without a read past the end.
            const uint8_t bytes[2] = {memory[address], address + 1 < memory.size() ? memory[address + 1] : uint8_t{0}};
            const auto decoded = isa::decode(chip, static_cast<uint16_t>(address), bytes);
            if (decoded) lines.push_back({static_cast<uint16_t>(address), record.file, record.line});
            // A byte that does not decode gets no line and is stepped over alone, and decoding
            // goes on at the next address.
            address += decoded ? decoded->length : 1U;
        }
    }
    return lines;
}

/// The debug file's code labels name the program's addresses, and for an
/// image its line records give the instructions' lines.
int read_symbols(const std::string& name, const isa::Chip& chip, LoadedProgram& program,
                 std::ostream& standardError) {
    std::string content;
    if (!read_file_contents(name, content)) {
        standardError << "tolva-sim: cannot read " << name << "\n";
        return exit_status::fileError;
    }
    std::map<uint16_t, std::string> labels;
    std::vector<DebugLine> records;
    std::string error;
    if (!read_debug_names(content, labels, error)) {
        standardError << "tolva-sim: " << name << ": " << error << "\n";
        return exit_status::fileError;
    }
    // After a source these come second to the assembler's symbols, and a name or address already
    // present keeps its first entry.
    for (const auto& [address, label] : labels) {
        program.names.add_label(label, address);
        program.names.add_name(label, address);
    }
    // Without usable line records the image has no lines, which only its coverage misses.
    if (program.instructionLines.empty() && read_debug_lines(content, records, error)) {
        // The memory is not yet cut to the chip at this point, so the records are decoded against
        // the whole image.
        program.instructionLines = instruction_lines(records, chip, program.memory);
    }
    return exit_status::success;
}

}  // namespace

// emplace leaves an existing entry alone, so the order of the calls decides which label an address
// shows.
void ProgramNames::add_label(const std::string& name, uint16_t address) { labels.emplace(address, name); }

// Here too the first value given for a name stays.
void ProgramNames::add_name(const std::string& name, uint16_t value) { values.emplace(name, value); }

const std::string* ProgramNames::label_at(uint16_t address) const {
    const auto found = labels.find(address);
    return found == labels.end() ? nullptr : &found->second;
}

std::optional<uint16_t> ProgramNames::value_of(const std::string& name) const {
    // The exact spelling goes first, so `Loop` and `loop` can both exist and each gives its own
    // value. Only when it fails does the scan below take the first name, in the map's order, that
    // matches in any letter case.
    if (const auto found = values.find(name); found != values.end()) return found->second;
    for (const auto& [candidate, value] : values) {
        if (names_equal(candidate, name, true)) return value;
    }
    return std::nullopt;
}

int load_program(const SimulatorCommand& command, const isa::Chip& chip, LoadedProgram& program,
                 std::ostream& standardOutput, std::ostream& standardError) {
    const int status = is_source_name(command.programName)
                           ? assemble_source(command, program, standardOutput, standardError)
                           : read_image_file(command, program, standardError);
    if (status != exit_status::success) return status;
    if (!command.symbolsName.empty()) {
        // Any status but 0 counts as true here and ends the load.
        if (const int symbolsStatus = read_symbols(command.symbolsName, chip, program, standardError)) {
            return symbolsStatus;
        }
    }
    fit_to_chip(program, chip);
    return exit_status::success;
}

const isa::Chip& chip_to_run(const SimulatorCommand& command, const LoadedProgram& program) {
    const bool sourceNamesOne = !command.cpuGiven && !program.chipName.empty();
    const isa::Chip* chip = isa::find_chip(sourceNamesOne ? program.chipName : command.cpu);
    // A name that find_chip does not know gives null, and the 8048 takes its place. This relies on
    // find_chip knowing the 8048.
    return chip != nullptr ? *chip : *isa::find_chip("8048");
}

void fit_to_chip(LoadedProgram& program, const isa::Chip& chip) {
    // The minimum keeps resize from growing the memory: with an address space of 4096, 5000 bytes
    // are cut to 4096, while 1024 bytes stay 1024 and are not padded with zeros.
    program.memory.resize(std::min<size_t>(program.memory.size(), chip.addressSpace));
}

}  // namespace tolva
