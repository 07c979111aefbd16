/*
 * Takes one test file through fixed stages: read and parse it, choose the chip, merge the board
 * descriptions, load the program, check the statements, then run the tests. A problem in a stage
 * before the tests goes through `failed_file` and returns at once, so such an outcome carries an
 * error and no test results. The tests share the loaded program, the looked-up names and the
 * merged board, but each gets its own `TestSession`. A failing test ends only itself, and the
 * tests after it still run.
 */
#include "firmware_tests/test_file_run.h"

#include <ostream>
#include <sstream>
#include <variant>

#include "firmware_tests/operand_values.h"
#include "firmware_tests/overloaded.h"
#include "firmware_tests/test_file.h"
#include "firmware_tests/test_session.h"
#include "images/file_contents.h"
#include "isa/chips.h"
#include "sim/board_file.h"
#include "simulator/command_line.h"
#include "simulator/program_loader.h"

namespace tolva::firmware_tests {

namespace {

/// An error of the test file: its line and what is wrong.
struct FileProblem {
    // Zero leaves the line number out of the message that `failed_file` builds.
    int line;
    std::string message;
    std::string where = {};  ///< the file it is in when not the test file: the board file
};

/// A name in the file relative to the test file's folder (an absolute one as it is).
std::string beside(const std::string& testFile, const std::string& name) {
    // An empty name stays empty; joined to the folder it would name the folder itself.
    if (name.empty() || name[0] == '/') return name;
    // With the test file `tests/a.txt`, the name `fw/main.asm` becomes `tests/fw/main.asm`: the
    // cut at slash + 1 keeps the slash. A test file given without a folder leaves the name as it
    // is.
    const size_t slash = testFile.find_last_of('/');
    return slash == std::string::npos ? name : testFile.substr(0, slash + 1) + name;
}

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned.
bool starts_with(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

/// The command that loads the file's program: --cpu for the chip (and the
/// assembler), --symbols for an image's names, the rest for the assembler.
std::optional<FileProblem> program_command(const std::string& testFile, const TestFile& file,
                                           SimulatorCommand& command) {
    command.programName = beside(testFile, file.programName);
    const bool source = is_source_name(command.programName);
    for (const std::string& option : file.programOptions) {
        // Tested before the source and image cases, so both accept it and it is not passed on
        // among the assembler's options. When it is repeated, the last one wins.
        if (starts_with(option, "--cpu=")) {
            command.cpu = option.substr(6);
            command.cpuGiven = true;
        } else if (!source && starts_with(option, "--symbols=")) {
            // The 10 is the length of `--symbols=`. The name is taken relative to the test file,
            // as the program's is. For a source the same option falls through to the next branch
            // and reaches the assembler unchanged.
            command.symbolsName = beside(testFile, option.substr(10));
        } else if (source) {
            command.assemblerOptions.push_back(option);
        } else {
            return FileProblem{file.programLine, "an image takes --cpu= and --symbols= only, not " + option};
        }
    }
    return std::nullopt;
}

/// The board file's statements, then the inline ones added to them.
void add_board(sim::BoardDescription& board, const sim::BoardDescription& added) {
    // Zero counts as not given, so an inline statement can replace the board file's value but
    // cannot set it back to zero.
    if (added.externalMemory != 0) board.externalMemory = added.externalMemory;
    // The lists are appended, which keeps the board file's entries ahead of the inline ones.
    board.wires.insert(board.wires.end(), added.wires.begin(), added.wires.end());
    board.drives.insert(board.drives.end(), added.drives.begin(), added.drives.end());
    board.pulses.insert(board.pulses.end(), added.pulses.begin(), added.pulses.end());
    board.expander = board.expander || added.expander;
    board.ties.insert(board.ties.end(), added.ties.begin(), added.ties.end());
    // Merged input by input, zero again meaning not given: 10, 20 from the board file with 0, 35
    // inline gives 10, 35.
    for (size_t input = 0; input < board.analog.size(); ++input) {
        if (added.analog[input] != 0) board.analog[input] = added.analog[input];
    }
    board.hostAccesses.insert(board.hostAccesses.end(), added.hostAccesses.begin(), added.hostAccesses.end());
}

std::variant<sim::BoardDescription, FileProblem> read_board(const std::string& testFile, const TestFile& file,
                                                            std::string& boardFileName) {
    // Without a board file the inline statements are added to this default description.
    sim::BoardDescription board;
    if (!file.boardName.empty()) {
        boardFileName = beside(testFile, file.boardName);
        std::string content;
        // An unreadable board file is reported at the test file's line that names it, since
        // `where` stays empty.
        if (!read_file_contents(boardFileName, content)) return FileProblem{file.boardLine, "cannot read " + boardFileName};
        auto parsed = sim::parse_board(content);
        if (const auto* error = std::get_if<sim::BoardError>(&parsed)) {
            // The line counts within the board file here, so that file's name has to go with it.
            return FileProblem{error->line, error->message, boardFileName};
        }
        board = std::get<sim::BoardDescription>(parsed);
    }
    auto inlineBoard = sim::parse_board(file.inlineBoard);
    // With no `where` set, this line number is reported as one of the test file, so the inline
    // text must keep the test file's line numbering.
    if (const auto* error = std::get_if<sim::BoardError>(&inlineBoard)) return FileProblem{error->line, error->message};
    add_board(board, std::get<sim::BoardDescription>(inlineBoard));
    return board;
}

// Collects what `check_statements` must look up before a test runs. The pointers lead into
// `action`, so they are valid only while it lives. An operand omitted here would escape that early
// check, so a new operand in a statement type needs its line below.
std::vector<const Operand*> operands_of(const Action& action) {
    std::vector<const Operand*> operands;
    const auto add_target = [&](const Target& target) {
        // The address is collected for these two kinds only; the end of a range is collected
        // whenever there is one.
        if (target.kind == Target::Kind::ram || target.kind == Target::Kind::xram) operands.push_back(&target.address);
        if (target.last) operands.push_back(&*target.last);
    };
    const auto add_expectation = [&](const Expectation& expectation) {
        add_target(expectation.target);
        if (expectation.mask) operands.push_back(&*expectation.mask);
        for (const Operand& value : expectation.values) operands.push_back(&value);
    };
    std::visit(Overloaded{[&](const SetStatement& set) {
                              add_target(set.target);
                              for (const Operand& value : set.values) operands.push_back(&value);
                          },
                          [&](const DriveStatement& drive) {
                              if (drive.atCycle) operands.push_back(&*drive.atCycle);
                              operands.push_back(&drive.level);
                          },
                          [&](const RunCycles& run) { operands.push_back(&run.cycles); },
                          [&](const RunUntil& run) {
                              operands.push_back(&run.address);
                              if (run.within) operands.push_back(&*run.within);
                          },
                          [&](const CallStatement& call) {
                              operands.push_back(&call.address);
                              if (call.within) operands.push_back(&*call.within);
                          },
                          [&](const ExpectStatement& expect) { add_expectation(expect.expectation); },
                          [&](const HostWrite& write) { operands.push_back(&write.value); },
                          [&](const HostRead& read) {
                              if (read.expectation) add_expectation(*read.expectation);
                              if (read.within) operands.push_back(&*read.within);
                          }},
               action);
    return operands;
}

bool is_host_statement(const Action& action) {
    return std::holds_alternative<HostWrite>(action) || std::holds_alternative<HostRead>(action);
}

/// The first name the program lacks, or a host statement on a chip without a host.
std::optional<FileProblem> check_statements(const TestFile& file, const OperandValues& values, const isa::Chip& chip) {
    // Covers the statements of all tests before the first one runs, so an unknown name in the last
    // test keeps the whole file from running.
    for (const TestCase& test : file.tests) {
        for (const Statement& statement : test.statements) {
            // Comes before the name lookup: a host statement on the wrong chip is reported as
            // that, even if its operands are unknown too.
            if (is_host_statement(statement.action) && !chip.has(isa::Feature::upiDataBus)) {
                return FileProblem{statement.line, "the host statements need a UPI chip (8041, 8042, ...)"};
            }
            for (const Operand* operand : operands_of(statement.action)) {
                if (!values.find(*operand)) {
                    return FileProblem{statement.line, "the program has no symbol named " + operand->name};
                }
            }
        }
    }
    return std::nullopt;
}

// Stops at the first failing statement, because later ones build on the state the earlier ones
// leave. An outcome without a failure is a pass.
TestOutcome run_test(const std::string& fileName, const TestCase& test, const isa::Chip& chip,
                     const LoadedProgram& program, const OperandValues& values,
                     const sim::BoardDescription& board, RunWatcher* watcher) {
    sim::StepObserver* observer = watcher != nullptr ? watcher->observer_for(test.name) : nullptr;
    // Built anew for each test, so registers and memory changed by one test do not carry over to
    // the next.
    TestSession session(chip, program.memory, values, board, observer);
    TestOutcome outcome{test.name, std::nullopt};
    for (const Statement& statement : test.statements) {
        if (auto failure = session.execute(statement)) {
            outcome.failure = fileName + ":" + std::to_string(statement.line) + ": " + test.name + ": " + *failure;
            break;
        }
    }
    // Reached after a failure as well, and while the session still exists, since the watcher is
    // handed its machine.
    if (watcher != nullptr) watcher->test_finished(test.name, session.machine());
    return outcome;
}

/// The file's problem on standard error, in the GNU form, and as the outcome's error.
FileOutcome failed_file(FileOutcome outcome, const std::string& where, int line, const std::string& message,
                        std::ostream& standardError) {
    std::string text = where + (line > 0 ? ":" + std::to_string(line) : "") + ": " + message;
    standardError << text << "\n";
    outcome.error = std::move(text);
    return outcome;
}

}  // namespace

FileOutcome run_test_file(const std::string& fileName, RunWatcher* watcher, std::ostream& standardOutput,
                          std::ostream& standardError) {
    FileOutcome outcome{fileName, std::nullopt, {}};
    std::string content;
    if (!read_file_contents(fileName, content)) {
        // No line of the file can be blamed when it cannot be read, so the message starts with the
        // tool's name and has no line number.
        return failed_file(outcome, "tolva-sim", 0, "cannot read " + fileName, standardError);
    }
    auto parsed = parse_test_file(content);
    if (const auto* error = std::get_if<TestFileError>(&parsed)) {
        return failed_file(outcome, fileName, error->line, error->message, standardError);
    }
    // Refers into `parsed`, which therefore has to stay alive and unchanged until the tests are
    // done.
    const TestFile& file = std::get<TestFile>(parsed);

    SimulatorCommand command;
    if (auto problem = program_command(fileName, file, command)) {
        return failed_file(outcome, fileName, problem->line, problem->message, standardError);
    }
    // Looked up before loading because `load_program` takes the chip. Without a `--cpu=` option
    // the command's initial `cpu` value is used.
    const isa::Chip* named = isa::find_chip(command.cpu);
    if (named == nullptr) {
        return failed_file(outcome, fileName, file.programLine, "no chip is named " + command.cpu, standardError);
    }
    std::string boardFileName;
    // Read before the program is loaded, so a mistake in the board is reported without assembling
    // anything.
    auto board = read_board(fileName, file, boardFileName);
    if (const auto* problem = std::get_if<FileProblem>(&board)) {
        const std::string& where = problem->where.empty() ? fileName : problem->where;
        return failed_file(outcome, where, problem->line, problem->message, standardError);
    }
    LoadedProgram program;
    // Takes the loader's regular output away from `standardOutput`, which this function uses for
    // the test lines; the loader's errors still go to `standardError`.
    std::ostringstream assemblerOutput;
    if (load_program(command, *named, program, assemblerOutput, standardError) != 0) {
        return failed_file(outcome, fileName, file.programLine, "cannot load the program " + command.programName,
                           standardError);
    }
    // From here on this chip counts, not `named`: the feature check, the watcher and the sessions
    // all use it.
    const isa::Chip* chip = &chip_to_run(command, program);
    // Must precede the name table, the checks and the tests, which all work from the fitted
    // program.
    fit_to_chip(program, *chip);
    const OperandValues values(program.names);
    if (auto problem = check_statements(file, values, *chip)) {
        return failed_file(outcome, fileName, problem->line, problem->message, standardError);
    }

    // Told once, after every check has passed and before the first test, so a watcher does not
    // hear of a file whose tests will not run.
    if (watcher != nullptr) watcher->program_loaded(fileName, *chip, program);
    for (const TestCase& test : file.tests) {
        TestOutcome tested = run_test(fileName, test, *chip, program, values, std::get<sim::BoardDescription>(board),
                                      watcher);
        // Printed before the next line moves `tested` away. Writing each result as its test ends
        // also shows progress through a long file.
        standardOutput << (tested.failure ? *tested.failure : "ok " + tested.name) << "\n";
        outcome.tests.push_back(std::move(tested));
    }
    return outcome;
}

}  // namespace tolva::firmware_tests
