/*
 * Takes one tolva-sim command from its arguments to an exit status. run_simulator answers help,
 * version and firmware tests directly; otherwise it looks up the chip, reads the board, loads the
 * program and hands all of them to simulate. There the stop address is resolved and the output
 * files are opened before the machine starts, and the dumps, reports and summary line are written
 * after it stops. A failure on the way to the run ends the command with its own status; a failure
 * to write the results replaces the status of the run.
 */
#include "simulator/run_simulator.h"

#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <span>

#include "exit_status.h"
#include "firmware_tests/run_firmware_tests.h"
#include "images/file_contents.h"
#include "isa/decoder.h"
#include "product.h"
#include "run_reports/observer_pair.h"
#include "run_reports/run_reports.h"
#include "sim/board.h"
#include "sim/board_file.h"
#include "sim/machine.h"
#include "simulator/command_line.h"
#include "simulator/program_loader.h"
#include "simulator/state_dump.h"
#include "simulator/trace_writer.h"
#include "simulator/vcd_writer.h"

namespace tolva {

namespace {

// The simulator's own meanings: 3 also for an opcode the chip lacks, 4 for the cycle limit.
constexpr int programError = exit_status::assemblyErrors;
constexpr int cycleLimitReached = 4;

std::string banner() {
    return std::string(productName) + " Simulator for i8048/49/50" + std::string(bannerVersion) + "  " +
           std::string(copyrightLine) + "\n";
}

/// The board the command names, the bare board without --board; nothing after a message.
std::optional<sim::BoardDescription> read_board(const std::string& name, std::ostream& standardError) {
    if (name.empty()) return sim::BoardDescription{};
    std::string content;
    if (!read_file_contents(name, content)) {
        standardError << "tolva-sim: cannot read " << name << "\n";
        return std::nullopt;
    }
    auto parsed = sim::parse_board(content);
    if (const auto* error = std::get_if<sim::BoardError>(&parsed)) {
        standardError << "tolva-sim: " << name << ":" << error->line << ": " << error->message << "\n";
        return std::nullopt;
    }
    return std::get<sim::BoardDescription>(std::move(parsed));
}

/// The address of --until: a number, or a name of the program.
std::optional<uint16_t> until_address(const std::string& text, const ProgramNames& names, const isa::Chip& chip) {
    // A number is tried first, so text that parses as one is not looked up as a name. It must lie
    // below the chip's address space: with 4096 addresses, 4095 is accepted and 4096 gives
    // nothing, which the caller reports as a usage error.
    if (const auto number = sim::parse_board_number(text)) {
        if (*number >= chip.addressSpace) return std::nullopt;
        return static_cast<uint16_t>(*number);
    }
    return names.value_of(text);
}

/// An output file of the run, or standard output for "-".
class OutputFile {
  public:
    // Must succeed before get or finish is called, because both dereference `stream`, which is
    // null until then.
    bool open(const std::string& name, std::ostream& standardOutput) {
        if (name == "-") {
            stream = &standardOutput;
            return true;
        }
        // Opening empties an existing file of that name. Binary mode keeps each line end as the
        // single "\n" that the writers put out, on Windows too.
        file = std::make_unique<std::ofstream>(name, std::ios::binary);
        stream = file.get();
        return static_cast<bool>(*file);
    }
    std::ostream& get() { return *stream; }
    // The flush brings out write errors that buffering has held back. A stream also keeps its
    // failed state, so this one check at the end covers the earlier writes as well.
    bool finish() {
        stream->flush();
        return static_cast<bool>(*stream);
    }

  private:
    // Owns the stream of a named file; stays null for standard output, which belongs to the
    // caller.
    std::unique_ptr<std::ofstream> file;
    std::ostream* stream = nullptr;
};

// Adds a plain "s" unless the count is 1: "1 cycle", but "0 cycles" and "2 cycles". The noun must
// form its plural that way.
std::string counted(uint64_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// With a label the address follows it in parentheses; without one the address stands alone.
std::string place(uint16_t address, const ProgramNames& names) {
    const std::string* label = names.label_at(address);
    return label != nullptr ? *label + " (" + isa::hex_address(address) + ")" : isa::hex_address(address);
}

/// The summary's stop reason, and the run's exit status.
int describe_stop(const sim::RunResult& result, const sim::Machine& machine, std::span<const uint8_t> memory,
                  const ProgramNames& names, std::string& reason) {
    // Read after the run, so this is where the machine stopped; for an unknown opcode it is also
    // the address whose byte is printed.
    const uint16_t pc = machine.registers().pc;
    switch (result.reason) {
    case sim::StopReason::reachedUntil:
        reason = "reached " + place(pc, names);
        return exit_status::success;
    case sim::StopReason::jumpToItself:
        reason = "a jump to itself at " + place(pc, names);
        return exit_status::success;
    case sim::StopReason::cycleLimit:
        reason = "the cycle limit";
        return cycleLimitReached;
    case sim::StopReason::unknownOpcode:
        // The bounds check keeps a stop outside the program's memory from reading past its end:
        // with 1024 bytes, address 1023 is read and 1024 prints as opcode 0.
        reason = "unknown opcode " + isa::hex_byte(pc < memory.size() ? memory[pc] : 0) + " at " +
                 place(pc, names);
        return programError;
    }
    // Each case above returns, so only a value outside them gets here.
    return programError;
}

// --- coverage and profiles ---
/// The watcher of --coverage and --profile, or nothing when neither is given.
std::optional<RunReports> reports_for(const SimulatorCommand& command) {
    if (command.coverageName.empty() && !command.profiles) return std::nullopt;
    // std::in_place constructs the reports inside the optional, without a temporary to copy or
    // move.
    return std::optional<RunReports>(std::in_place, command.coverageName, command.profiles);
}

// Runs the test files in place of a single program. The reports are finished after the last test,
// and a failure to write them returns fileError even when the tests passed.
int run_tests(const SimulatorCommand& command, std::ostream& standardOutput, std::ostream& standardError) {
    std::optional<RunReports> reports = reports_for(command);
    const int status = firmware_tests::run_firmware_tests(command.testFiles, command.junitName,
                                                          reports ? &*reports : nullptr, standardOutput, standardError);
    if (reports && !reports->finish(standardOutput, standardError)) return exit_status::fileError;
    return status;
}
// --- end of coverage and profiles ---

/// Runs the loaded program on the board and writes what the command asks for.
int simulate(const SimulatorCommand& command, const isa::Chip& chip, const sim::BoardDescription& description,
             const LoadedProgram& program, std::ostream& standardOutput, std::ostream& standardError) {
    sim::RunLimits limits;
    limits.cycles = command.cycles;
    // Resolved before the output files are opened, since opening empties them: a wrong --until
    // leaves an earlier trace or dump as it was.
    if (!command.until.empty()) {
        limits.until = until_address(command.until, program.names, chip);
        if (!limits.until) {
            standardError << "tolva-sim: --until names no label or address of the program: " << command.until << "\n";
            return exit_status::usage;
        }
    }
    // Both files are opened before the run, so a name that cannot be written is refused before any
    // cycle is simulated. They are declared ahead of the trace writer because it keeps a reference
    // to the stream inside.
    OutputFile trace;
    if (!command.traceName.empty() && !trace.open(command.traceName, standardOutput)) {
        standardError << "tolva-sim: cannot write " << command.traceName << "\n";
        return exit_status::fileError;
    }
    OutputFile vcd;
    if (!command.vcdName.empty() && !vcd.open(command.vcdName, standardOutput)) {
        standardError << "tolva-sim: cannot write " << command.vcdName << "\n";
        return exit_status::fileError;
    }
    sim::Board board(description);
    // Recording has to be on before the machine runs, because write_vcd takes its changes from the
    // board afterwards.
    if (!command.vcdName.empty()) board.record_changes(true);
    sim::Machine machine(chip, program.memory, board);
    std::optional<TraceWriter> traceWriter;
    if (!command.traceName.empty()) traceWriter.emplace(trace.get(), chip, program.memory, program.names);
    std::optional<RunReports> reports = reports_for(command);
    if (reports) reports->program_loaded(command.programName, chip, program);
    // Joins the trace writer and the reports into the one observer that the run takes; either
    // pointer may be null.
    ObserverPair observers(traceWriter ? &*traceWriter : nullptr, reports ? reports->observer_for("") : nullptr);
    const sim::RunResult result = machine.run(limits, observers.combined());
    if (reports) reports->test_finished("", machine);

    if (!command.vcdName.empty()) write_vcd(vcd.get(), reset_levels(), board.changes(), result.cycles, command.clock);
    if (command.dumps) write_state_dump(standardOutput, machine, board, description.expander);
    // No reports counts as written. A failure is only remembered here, so that the summary line
    // below still appears.
    const bool reportsWritten = !reports || reports->finish(standardOutput, standardError);
    std::string reason;
    const int status = describe_stop(result, machine, program.memory, program.names, reason);
    standardError << "tolva-sim: " << counted(result.cycles, "cycle") << ", "
                  << counted(result.instructions, "instruction") << ", " << reason << "\n";
    // File errors outrank the run's own result: a run that hit the cycle limit but could not write
    // its reports returns fileError, not 4.
    if (!reportsWritten) return exit_status::fileError;
    // The name is tested before finish, because an OutputFile that was never opened has no stream
    // to flush.
    if ((!command.traceName.empty() && !trace.finish()) || (!command.vcdName.empty() && !vcd.finish())) {
        standardError << "tolva-sim: cannot write the trace or the dump\n";
        return exit_status::fileError;
    }
    return status;
}

}  // namespace

int run_simulator(const std::vector<std::string>& arguments, std::ostream& standardOutput,
                  std::ostream& standardError) {
    std::string error;
    const auto command = parse_simulator_command(arguments, error);
    if (!command) {
        standardError << "tolva-sim: " << error << "\n" << simulator_help();
        return exit_status::usage;
    }
    // Answered before the chip, board or program is looked at. When both flags are set, the banner
    // is followed by the help.
    if (command->showsHelp || command->showsVersion) {
        standardOutput << banner();
        if (command->showsHelp) standardOutput << "\n" << simulator_help();
        return exit_status::success;
    }
    if (command->runsTests) return run_tests(*command, standardOutput, standardError);  // firmware tests
    const isa::Chip* named = isa::find_chip(command->cpu);
    if (named == nullptr) {
        standardError << "tolva-sim: no chip is named " << command->cpu << "\n";
        return exit_status::usage;
    }
    const auto board = read_board(command->boardName, standardError);
    if (!board) return exit_status::fileError;
    LoadedProgram program;
    // Zero means the program is loaded and the command goes on; any other status becomes the exit
    // status.
    if (const int status = load_program(*command, *named, program, standardOutput, standardError)) return status;
    // The chip is settled only after loading, because the choice also depends on the program; from
    // here on this chip counts, not `named`. The program is fitted to it before simulate hands its
    // memory to the machine and the trace writer.
    const isa::Chip& chip = chip_to_run(*command, program);
    fit_to_chip(program, chip);
    return simulate(*command, chip, *board, program, standardOutput, standardError);
}

}  // namespace tolva
