#pragma once
// The command line of tolva-sim:
//   tolva-sim [--cpu=NAME] [--board=FILE] [--symbols=FILE.dbg] [--until=LABEL|ADDRESS]
//             [--cycles=N] [--trace=FILE|-] [--vcd=FILE] [--clock=HZ] [--dump]
//             FILE [-- ASSEMBLER OPTIONS]
//   tolva-sim --test [--junit=FILE] TESTFILE...
// and with either, [--coverage=FILE] [--profile].

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolva {

struct SimulatorCommand {
    std::string cpu = "8048";
    bool cpuGiven = false;       ///< --cpu named the chip: a source is assembled for it too
    std::string programName;     ///< a source (.a48, .asm) or an image
    std::string boardName;       ///< empty: the bare board
    std::string symbolsName;     ///< empty: no debug file
    std::string until;           ///< a label or an address, empty for none
    uint64_t cycles = 10'000'000;
    std::string traceName;       ///< empty: no trace; "-": standard output
    std::string vcdName;         ///< empty: no value-change dump
    uint64_t clock = 6'000'000;  ///< the oscillator, in Hz
    bool dumps = false;
    std::vector<std::string> assemblerOptions;  ///< the arguments after "--"
    bool showsHelp = false;
    bool showsVersion = false;

    // --- firmware tests: --test, --junit ---
    bool runsTests = false;              ///< --test: the arguments are test files
    std::vector<std::string> testFiles;
    std::string junitName;               ///< empty: no JUnit report
    // --- end of firmware tests ---

    // --- coverage and profiles: --coverage, --profile ---
    std::string coverageName;            ///< empty: no lcov tracefile
    bool profiles = false;               ///< --profile: print the cycle profile at the end
    // --- end of coverage and profiles ---
};

/// The command, or nothing with `error` set for an unknown option, a bad
/// number, or a program that is missing or named twice.
std::optional<SimulatorCommand> parse_simulator_command(const std::vector<std::string>& arguments,
                                                        std::string& error);

/// Whether the program is a source to assemble (.a48 or .asm in any letter case) rather than an image.
bool is_source_name(const std::string& name);

/// The text that --help prints.
std::string simulator_help();

}  // namespace tolva
