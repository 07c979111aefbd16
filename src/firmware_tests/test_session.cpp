// A test's statements on its chip. A run goes on through `jmp $` (an
// interrupt may still come) until its address, its return or its limit.

#include "firmware_tests/test_session.h"

#include <variant>

#include "firmware_tests/overloaded.h"
#include "firmware_tests/target_access.h"
#include "isa/decoder.h"
#include "sim/board_file.h"

namespace tolva::firmware_tests {

namespace {

// Compares unsigned values with the actual one on the left: `less` with actual 3 and expected 5
// holds.
bool holds(Comparison comparison, uint64_t actual, uint64_t expected) {
    switch (comparison) {
    case Comparison::equal: return actual == expected;
    case Comparison::notEqual: return actual != expected;
    case Comparison::less: return actual < expected;
    case Comparison::lessOrEqual: return actual <= expected;
    case Comparison::greater: return actual > expected;
    case Comparison::greaterOrEqual: return actual >= expected;
    }
    // Reached only by a value outside the enumerators, which then counts as a failed comparison.
    return false;
}

// Must match `holds` case by case, or a failure message would show another comparison than the one
// made.
const char* sign_of(Comparison comparison) {
    switch (comparison) {
    case Comparison::equal: return "==";
    case Comparison::notEqual: return "!=";
    case Comparison::less: return "<";
    case Comparison::lessOrEqual: return "<=";
    case Comparison::greater: return ">";
    case Comparison::greaterOrEqual: return ">=";
    }
    return "";
}

std::string shown_list(Target::Kind kind, const std::vector<uint64_t>& values) {
    std::string text;
    for (const uint64_t value : values) {
        // Empty text marks the first value, so no comma leads the list.
        if (!text.empty()) text += ',';
        text += shown(kind, value);
    }
    return text;
}

/// A run's address as the test names it: its name, or the address.
std::string address_text(const Operand& operand, uint64_t address) {
    return operand.name.empty() ? shown(Target::Kind::pc, address) : operand.name;
}

std::string cycles_text(uint64_t cycles) { return std::to_string(cycles) + (cycles == 1 ? " cycle" : " cycles"); }

}  // namespace

// The machine is built on `board_`, not on `description`, so drives added during the test go to
// the board it was given. Members are initialised in the order the class declares them, so
// `board_` must be declared ahead of `machine_`.
TestSession::TestSession(const isa::Chip& chip, const std::vector<uint8_t>& program, const OperandValues& values,
                         const sim::BoardDescription& description, sim::StepObserver* watcher)
    : program_(program), values_(values), board_(description), machine_(chip, program, board_),
      stackWatch_(watcher) {}

// Nothing means the statement succeeded; otherwise the text says what failed, and the caller puts
// file, line and test name in front. Statements act on one machine in turn, and the run and call
// statements leave their cycles and stack depth for later expectations.
std::optional<std::string> TestSession::execute(const Statement& statement) {
    return std::visit(
        Overloaded{[&](const SetStatement& set) { return execute_set(set); },
                   [&](const DriveStatement& drive) { return execute_drive(drive); },
                   [&](const RunCycles& run) { return execute_run_cycles(run); },
                   [&](const RunUntil& run) { return execute_run_until(run); },
                   [&](const CallStatement& call) { return execute_call(call); },
                   [&](const ExpectStatement& expect) { return check(expect.expectation); },
                   [&](const HostWrite& write) { return execute_host_write(write); },
                   [&](const HostRead& read) { return execute_host_read(read); }},
        statement.action);
}

std::optional<std::string> TestSession::execute_set(const SetStatement& set) {
    // The values are all resolved first, because `write_target` takes the whole list at once.
    std::vector<uint64_t> wanted;
    for (const Operand& value : set.values) wanted.push_back(values_.of(value));
    return write_target(set.target, values_, wanted, machine_, board_);
}

std::optional<std::string> TestSession::execute_drive(const DriveStatement& drive) {
    // Written as a board statement so that `parse_board` judges the net and the level by the same
    // rules as a board file: net `X` at level 1 becomes `drive X = 1`.
    const std::string text = "drive " + drive.net + " = " + std::to_string(values_.of(drive.level));
    const auto parsed = sim::parse_board(text);
    if (const auto* error = std::get_if<sim::BoardError>(&parsed)) return "drive " + drive.net + ": " + error->message;
    // One statement is expected to yield one drive; `at` would throw if there were none.
    sim::BoardDescription::Drive added = std::get<sim::BoardDescription>(parsed).drives.at(0);
    // A given cycle is on the machine's own count, not relative to now. Without one the drive
    // starts at the present cycle.
    added.fromCycle = drive.atCycle ? values_.of(*drive.atCycle) : machine_.cycle();
    board_.add_drive(added);
    // Has to follow `add_drive`, so that the machine is told once the new drive is in place.
    machine_.board_changed();
    return std::nullopt;
}

std::optional<std::string> TestSession::execute_run_cycles(const RunCycles& run) {
    // With neither address nor return level, running out of cycles is the normal end here, so
    // `timedOut` is not treated as a failure.
    const RunOutcome outcome = run_until(std::nullopt, values_.of(run.cycles), std::nullopt);
    lastCycles_ = outcome.cycles;
    lastDeepest_ = outcome.deepest;
    if (outcome.end == RunEnd::unknownOpcode) return unknown_opcode();
    return std::nullopt;
}

std::optional<std::string> TestSession::execute_run_until(const RunUntil& run) {
    const uint64_t limit = limit_of(run.within);
    const auto address = static_cast<uint16_t>(values_.of(run.address));
    // No return level is given, so arriving at the address counts at any stack depth.
    const RunOutcome outcome = run_until(address, limit, std::nullopt);
    lastCycles_ = outcome.cycles;
    lastDeepest_ = outcome.deepest;
    if (outcome.end == RunEnd::unknownOpcode) return unknown_opcode();
    if (outcome.end == RunEnd::timedOut) {
        return "run until " + address_text(run.address, address) + ": not reached within " + cycles_text(limit) +
               stopped_at();
    }
    return std::nullopt;
}

// The test's call pushes the program counter and PSW's upper nibble as a
// `call` does, and the routine runs until a return brings the stack back.
std::optional<std::string> TestSession::execute_call(const CallStatement& call) {
    // A copy is edited and then loaded back as a whole. The push is therefore not an executed
    // instruction, and the cycles counted for the call start with the routine's first one.
    sim::Registers registers = machine_.registers();
    // The low three bits of PSW are the stack pointer, 0 to 7, naming the next free entry.
    const unsigned level = registers.psw & 7U;
    const uint16_t returnAddress = registers.pc;
    // Entries take two bytes each from RAM address 8 up: level 2 uses 12 and 13, level 7 uses 22
    // and 23.
    registers.ram[8 + 2 * level] = static_cast<uint8_t>(returnAddress);
    // With pc 0x345 and PSW 0x9A the level is 2: RAM 12 gets 0x45 and RAM 13 gets 0x93, the 9 from
    // PSW and the 3 from the pc. PSW then becomes 0x9B.
    registers.ram[9 + 2 * level] = static_cast<uint8_t>((registers.psw & 0xF0) | ((returnAddress >> 8) & 0x0F));
    // The pointer wraps from 7 to 0 and leaves PSW's other bits alone.
    registers.psw = static_cast<uint8_t>((registers.psw & ~7U) | ((level + 1) & 7U));
    registers.pc = static_cast<uint16_t>(values_.of(call.address));
    machine_.load_registers(registers);

    const uint64_t limit = limit_of(call.within);
    // The address alone would not prove a return, since a nested or recursive pass may cross it;
    // the old stack level must be back too.
    const RunOutcome outcome = run_until(returnAddress, limit, level);
    lastCycles_ = outcome.cycles;
    lastDeepest_ = outcome.deepest;
    if (outcome.end == RunEnd::unknownOpcode) return unknown_opcode();
    if (outcome.end == RunEnd::timedOut) {
        // The copy still holds the routine's address, although the machine's own pc has moved on.
        return "call " + address_text(call.address, registers.pc) + ": no return within " + cycles_text(limit) +
               stopped_at();
    }
    return std::nullopt;
}

std::optional<std::string> TestSession::execute_host_write(const HostWrite& write) {
    using Kind = sim::BoardDescription::HostAccess::Kind;
    const uint64_t value = values_.of(write.value);
    // Checked before the cast, which would silently cut 0x1FF down to 0xFF.
    if (value > 0xFF) return "host write: " + std::to_string(value) + " does not fit in a byte";
    machine_.host_access_now(write.command ? Kind::command : Kind::data, static_cast<uint8_t>(value));
    return std::nullopt;
}

std::optional<std::string> TestSession::execute_host_read(const HostRead& read) {
    // Without a limit the read takes place at once, whether or not the chip has put out a byte.
    if (read.within) {
        if (auto failure = wait_for_output_buffer(limit_of(read.within))) return failure;
    }
    // Status is taken straight from the registers, while data goes through a real host access.
    // This happens before the expectation is looked at, so a read without one still performs its
    // access.
    const uint64_t value = read.status ? machine_.registers().sts
                                       : machine_.host_access_now(sim::BoardDescription::HostAccess::Kind::read, 0);
    if (!read.expectation) return std::nullopt;
    const Expectation& expectation = *read.expectation;
    const uint64_t expected = values_.of(expectation.values[0]);
    if (holds(expectation.comparison, value, expected)) return std::nullopt;
    return "expected " + expectation.target.text + " " + sign_of(expectation.comparison) + " " +
           shown(Target::Kind::a, expected) + ", got " + shown(Target::Kind::a, value);
}

// Only reads: the chip does not advance, so several expectations in a row see the same state.
std::optional<std::string> TestSession::check(const Expectation& expectation) const {
    std::vector<uint64_t> actual;
    // These figures come from the latest run or call statement; waiting in a host read does not
    // change them.
    const LastRun last{lastCycles_, lastDeepest_};
    if (auto failure = read_target(expectation.target, values_, machine_, board_, last, actual)) return failure;
    const Target::Kind kind = expectation.target.kind;
    std::string name = target_name(expectation.target, values_);
    if (expectation.mask) {
        const uint64_t mask = values_.of(*expectation.mask);
        // Only the actual cells are masked, not the expected values: 0x73 under mask 0x0F becomes
        // 0x03, so the test must expect 0x03. The mask joins the name so that the message explains
        // the value shown.
        for (uint64_t& value : actual) value &= mask;
        name += " & " + shown(kind, mask);
    }
    std::vector<uint64_t> expected;
    for (const Operand& value : expectation.values) expected.push_back(values_.of(value));
    // A range needs one value per cell, so 4 cells against 3 values fail here, before any
    // comparison.
    if (expectation.target.last && expected.size() != actual.size()) {
        return "expected " + name + ": " + std::to_string(actual.size()) + " cells, " +
               std::to_string(expected.size()) + " values given";
    }
    const bool equalCells = actual == expected;
    // A range is compared as a whole: `==` needs every cell to match, while `!=` holds as soon as
    // one differs. Cells 1,2,3 against 1,2,4 satisfy `!=`. A single target compares just its first
    // value.
    const bool holdsAll = expectation.target.last
                              ? (expectation.comparison == Comparison::equal) == equalCells
                              : holds(expectation.comparison, actual[0], expected[0]);
    if (holdsAll) return std::nullopt;
    return "expected " + name + " " + sign_of(expectation.comparison) + " " + shown_list(kind, expected) + ", got " +
           shown_list(kind, actual);
}

// Runs for at most `cycles` machine cycles, to `address` when given (with
// the stack back at `returnLevel` when given).
TestSession::RunOutcome TestSession::run_until(std::optional<uint16_t> address, uint64_t cycles,
                                               std::optional<unsigned> returnLevel) {
    const uint64_t start = machine_.cycle();
    // An absolute cycle, fixed once, so the first step and the restarts in the loop all draw on
    // the same allowance.
    const uint64_t deadline = start + cycles;
    // Must come before the first step, so that the level and the deepest point cover the entire
    // run, beginning at the present stack pointer.
    stackWatch_.start(machine_.registers().psw);
    RunEnd end = RunEnd::timedOut;
    // Already there: the run goes to the next time it gets there.
    if (address && machine_.registers().pc == *address && !step_one()) {
        return RunOutcome{RunEnd::unknownOpcode, 0, stackWatch_.deepest()};
    }
    while (true) {
        const sim::RunResult result = machine_.run(sim::RunLimits{deadline, address}, &stackWatch_);
        if (result.reason == sim::StopReason::unknownOpcode) {
            end = RunEnd::unknownOpcode;
            break;
        }
        if (result.reason == sim::StopReason::reachedUntil) {
            // For a call made at level 0, arriving at level 1 is still inside the routine and does
            // not end the run.
            if (!returnLevel || stackWatch_.level() == *returnLevel) {
                end = RunEnd::reached;
                break;
            }
            // Without this step the next run would begin on the very address it is meant to stop
            // at.
            if (!step_one()) {  // a deeper pass through the address: on past it
                end = RunEnd::unknownOpcode;
                break;
            }
        } else if (result.reason == sim::StopReason::cycleLimit || machine_.cycle() >= deadline) {
            // Leaves `end` at its initial `timedOut`. A stop for another reason before the
            // deadline goes round the loop again.
            break;
        }
    }
    return RunOutcome{end, machine_.cycle() - start, stackWatch_.deepest()};
}

// One instruction (or the interrupt's call, or a stretch of idle): a run held
// to one machine cycle, else to two. False for an unknown opcode.
bool TestSession::step_one() {
    const uint64_t before = machine_.cycle();
    // The limit of one cycle comes first; if the count has not moved, the instruction needs two,
    // and the second pass allows them.
    for (const uint64_t length : {1, 2}) {
        const sim::RunResult result = machine_.run(sim::RunLimits{before + length, std::nullopt}, &stackWatch_);
        if (result.reason == sim::StopReason::unknownOpcode) return false;
        // Progress is judged by the cycle count, not by the pc, because `jmp $` runs and leaves
        // the pc where it was.
        if (machine_.cycle() != before) return true;
    }
    return false;
}

std::optional<std::string> TestSession::wait_for_output_buffer(uint64_t cycles) {
    constexpr uint8_t outputBufferFull = 0x01;
    const uint64_t deadline = machine_.cycle() + cycles;
    // The flag is tested ahead of the deadline: a byte already waiting succeeds even with a limit
    // of 0, and one that arrives in the last step still counts. Going one instruction at a time
    // stops the chip soon after the byte appears.
    while ((machine_.registers().sts & outputBufferFull) == 0) {
        if (machine_.cycle() >= deadline) return "host read data: no byte from the chip within " + cycles_text(cycles);
        if (!step_one()) return unknown_opcode();
    }
    return std::nullopt;
}

// Reads the pc at the time of the call, so it has to be used before the machine moves again. The
// leading space lets it follow a message directly.
std::string TestSession::stopped_at() const {
    return " (pc " + shown(Target::Kind::pc, machine_.registers().pc) + ")";
}

std::string TestSession::unknown_opcode() const {
    const uint16_t pc = machine_.registers().pc;
    // A pc beyond the program's bytes is shown with opcode 0 instead of reading past the end.
    const uint8_t opcode = pc < program_.size() ? program_[pc] : 0;
    return "unknown opcode " + shown(Target::Kind::a, opcode) + " at " + shown(Target::Kind::pc, pc);
}

uint64_t TestSession::limit_of(const std::optional<Operand>& within) const {
    // The default applies only when the statement has no limit; an explicit 0 is kept as 0.
    return within ? values_.of(*within) : defaultRunLimit;
}

}  // namespace tolva::firmware_tests
