/*
 * Turns tolva-sim's arguments into a SimulatorCommand, or into an error message.
 * parse_simulator_command walks them once from left to right, hands what looks like an option to
 * read_option, and takes the rest as the program or the test files. Checks that need the whole
 * line, such as options that do not go together, wait until the walk is over. A helper that fails
 * sets `error` and returns false, and the caller then returns no command.
 */
#include "simulator/command_line.h"

#include <algorithm>
#include <string_view>

#include "images/image.h"
#include "sim/board_file.h"

namespace tolva {

namespace {

// rfind limited to position 0 can match only at the start, so the rest of the text is not
// searched.
bool starts_with(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

/// The value of `--name=`, or nothing when `argument` is another option.
std::optional<std::string> value_of(const std::string& argument, std::string_view name) {
    // The "=" belongs to the prefix: a bare `--cpu` does not match and ends as an unknown option,
    // while `--cpu=` matches and gives an empty string, not nullopt.
    const std::string prefix = "--" + std::string(name) + "=";
    if (!starts_with(argument, prefix)) return std::nullopt;
    return argument.substr(prefix.size());
}

// Zero is refused like text that is no number. `count` is written only on success, so a failure
// leaves the command's default in place.
bool read_count(const std::string& argument, std::string_view name, uint64_t& count, std::string& error) {
    const auto text = value_of(argument, name);
    const auto value = text ? sim::parse_board_number(*text) : std::nullopt;
    if (!value || *value == 0) {
        error = "bad number in " + argument;
        return false;
    }
    count = *value;
    return true;
}

// --- coverage and profiles ---
/// Reads --coverage=FILE or --profile: true when read, false with `error`
/// set for a bad value, nothing for another option.
std::optional<bool> read_report_option(const std::string& argument, SimulatorCommand& command, std::string& error) {
    if (argument == "--profile") {
        command.profiles = true;
        return true;
    }
    const auto coverage = value_of(argument, "coverage");
    if (!coverage) return std::nullopt;
    // An empty coverageName means that no coverage was asked for, so an empty value has to be
    // refused here or the option would be lost without a word.
    if (coverage->empty()) {
        error = "--coverage needs a file name";
        return false;
    }
    command.coverageName = *coverage;
    return true;
}
// --- end of coverage and profiles ---

/// Reads one option of tolva-sim's own; false with `error` set for an unknown option or a bad value.
bool read_option(const std::string& argument, SimulatorCommand& command, std::string& error) {
    // The test is whether an answer exists, not whether it is true: a false ends the reading here
    // with its error, and only an empty optional goes on to the options below.
    if (const auto report = read_report_option(argument, command, error)) return *report;  // coverage and profiles
    if (argument == "--help") {
        command.showsHelp = true;
    } else if (argument == "--version") {
        command.showsVersion = true;
    } else if (argument == "--dump") {
        command.dumps = true;
    } else if (const auto cpu = value_of(argument, "cpu")) {
        command.cpu = *cpu;
        // `cpu` starts out as "8048", so its text cannot tell a given option from the default.
        // check_test_command and the program loader go by this flag instead.
        command.cpuGiven = true;
    } else if (const auto board = value_of(argument, "board")) {
        command.boardName = *board;
    } else if (const auto symbols = value_of(argument, "symbols")) {
        command.symbolsName = *symbols;
    } else if (const auto until = value_of(argument, "until")) {
        // An empty `until` stands for no stopping point, so `--until=` would otherwise run on
        // without one.
        if (until->empty()) {
            error = "--until needs a label or an address";
            return false;
        }
        command.until = *until;
    } else if (const auto trace = value_of(argument, "trace")) {
        command.traceName = *trace;
    } else if (const auto vcd = value_of(argument, "vcd")) {
        command.vcdName = *vcd;
    } else if (argument == "--test") {  // firmware tests
        command.runsTests = true;
    } else if (const auto junit = value_of(argument, "junit")) {  // firmware tests
        if (junit->empty()) {
            error = "--junit needs a file name";
            return false;
        }
        command.junitName = *junit;
    } else if (starts_with(argument, "--cycles=")) {
        // Matching the prefix is enough, since read_count takes the value out itself. A bad number
        // is then reported as such and not as an unknown option.
        return read_count(argument, "cycles", command.cycles, error);
    } else if (starts_with(argument, "--clock=")) {
        return read_count(argument, "clock", command.clock, error);
    } else {
        error = "unknown option " + argument;
        return false;
    }
    return true;
}

// --- firmware tests ---
/// Whether --test stands among tolva-sim's own arguments (before any "--"), wherever it is.
bool names_tests(const std::vector<std::string>& arguments) {
    // A "--test" behind the "--" belongs to the assembler, so the search ends there. Without a
    // "--", `end` is the end of the list and the whole of it is searched.
    const auto end = std::find(arguments.begin(), arguments.end(), "--");
    return std::find(arguments.begin(), end, "--test") != end;
}

/// With --test, the options of a plain run are out of place: the test files name the program and the board.
bool check_test_command(SimulatorCommand& command, std::string& error) {
    if (!command.runsTests) {
        if (command.junitName.empty()) return true;
        error = "--junit needs --test";
        return false;
    }
    // The walk took the first file for the program, so it goes back in front to keep the order
    // given: `--test a.t48 b.t48` arrives as program a.t48 and test file b.t48, and leaves as the
    // test files a.t48, b.t48.
    if (!command.programName.empty()) command.testFiles.insert(command.testFiles.begin(), command.programName);
    command.programName.clear();
    if (command.testFiles.empty()) {
        error = "--test needs a test file";
        return false;
    }
    // cpuGiven stands in for the chip's name, which is not empty even by default. --coverage and
    // --profile are left out because they go with either form of the command.
    const bool plainRunOptions = command.cpuGiven || !command.boardName.empty() || !command.symbolsName.empty() ||
                                 !command.until.empty() || !command.traceName.empty() || !command.vcdName.empty() ||
                                 command.dumps || !command.assemblerOptions.empty();
    if (plainRunOptions) {
        error = "with --test, the test files name the program, its options and the board";
        return false;
    }
    return true;
}
// --- end of firmware tests ---

}  // namespace

std::optional<SimulatorCommand> parse_simulator_command(const std::vector<std::string>& arguments,
                                                        std::string& error) {
    SimulatorCommand command;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            // Everything behind the "--" is taken as it stands, even what looks like an option of
            // tolva-sim, and the walk ends. The 1 skips the "--" itself.
            command.assemblerOptions.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, arguments.end());
            break;
        }
        // A lone "-" counts as a file name, not as an option.
        if (starts_with(argument, "-") && argument != "-") {
            if (!read_option(argument, command, error)) return std::nullopt;
        } else if (!command.programName.empty() && names_tests(arguments)) {
            // A second file is allowed only with --test, which may still be to come, as in `a.t48
            // b.t48 --test`. That is why names_tests searches the whole list and runsTests, set
            // only once the walk reaches the option, is not asked.
            command.testFiles.push_back(argument);
        } else if (!command.programName.empty()) {
            error = "more than one program: " + argument;
            return std::nullopt;
        } else {
            command.programName = argument;
        }
    }
    // Help and version need no program, so they return before the checks below. An option that
    // could not be read has already ended the walk, even next to --help.
    if (command.showsHelp || command.showsVersion) return command;
    // This has to come before the test for a missing program, because with --test it empties
    // programName and a test run would look like one without a program.
    if (!check_test_command(command, error)) return std::nullopt;
    if (command.runsTests) return command;
    if (command.programName.empty()) {
        error = "no program named";
        return std::nullopt;
    }
    // Only the assembler reads these options, and an image does not pass through it.
    if (!command.assemblerOptions.empty() && !is_source_name(command.programName)) {
        error = "assembler options after -- need a source, not an image";
        return std::nullopt;
    }
    return command;
}

// load_program chooses between assembling and reading an image by this answer, so a new source
// extension has to be added here. A name with another extension counts as an image.
bool is_source_name(const std::string& name) {
    const std::string extension = lower_extension(name);
    return extension == "a48" || extension == "asm";
}

// The defaults in this text repeat the initial values in SimulatorCommand (8048, 10000000 cycles,
// 6000000 Hz), so the two have to change together.
std::string simulator_help() {
    return "Usage: tolva-sim [OPTIONS] FILE [-- ASSEMBLER OPTIONS]\n"
           "       tolva-sim --test [--junit=FILE] TESTFILE...\n"
           "\n"
           "Runs a program on a simulated MCS-48 or UPI-41/42 chip, machine cycle by\n"
           "machine cycle. FILE is a source (.a48, .asm), assembled in memory with the\n"
           "assembler options after --, or an image: a binary, Intel-hex or S-record file.\n"
           "\n"
           "Options:\n"
           "\t--cpu=NAME         : The chip, such as 8048 (the default), 8049, 8041 or 8022.\n"
           "\t--board=FILE       : The board around the chip, as a board file describes it.\n"
           "\t--symbols=FILE     : Name an image's addresses after a debug file (tolva -g).\n"
           "\t--until=LABEL|ADDR : Stop when the program counter reaches it.\n"
           "\t--cycles=N         : Stop after N machine cycles (default 10000000).\n"
           "\t--trace=FILE|-     : Write a line per instruction to FILE or standard output.\n"
           "\t--vcd=FILE         : Write the pins and ports over time as a value-change dump.\n"
           "\t--clock=HZ         : The oscillator for the dump's time (default 6000000).\n"
           "\t--dump             : Show the registers, RAM and ports at the end.\n"
           "\t--test             : Run the firmware tests of the test files (.t48).\n"
           "\t--junit=FILE       : With --test, write a JUnit XML report to FILE.\n"
           "\t--coverage=FILE    : Write the coverage of the source lines as an lcov tracefile.\n"
           "\t--profile          : Show the machine cycles per routine and the deepest stack.\n"
           "\t--help             : Show this help.\n"
           "\t--version          : Show the banner line.\n"
           "\n"
           "Exit status: 0 stopped at --until or at a jump to itself, 1 a usage error,\n"
           "2 a file that cannot be read, 3 an assembly error or an unknown opcode,\n"
           "4 the cycle limit came first. With --test: 0 every test passed, 1 a usage\n"
           "error, 2 a test file, its program or its board cannot be read, 3 a test failed.\n";
}

}  // namespace tolva
