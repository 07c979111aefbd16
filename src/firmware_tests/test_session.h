#pragma once
// One test of a test file, statement by statement, on its own chip and
// board from reset.

#include <optional>
#include <string>

#include "firmware_tests/operand_values.h"
#include "firmware_tests/stack_watch.h"
#include "firmware_tests/test_file.h"
#include "sim/board.h"
#include "sim/machine.h"

namespace tolva::firmware_tests {

/// How long a `run until`, a `call` or a wait may take without `within`.
inline constexpr uint64_t defaultRunLimit = 1'000'000;

class TestSession {
  public:
    /// The chip at reset on a board of `description`; `watcher`, when given,
    /// sees every instruction the test runs. The program, the names and the
    /// watcher must outlive the session.
    TestSession(const isa::Chip& chip, const std::vector<uint8_t>& program, const OperandValues& values,
                const sim::BoardDescription& description, sim::StepObserver* watcher);

    /// Carries out the statement; the failure it shows (without file and line), or nothing.
    std::optional<std::string> execute(const Statement& statement);

    const sim::Machine& machine() const { return machine_; }

  private:
    /// What a run ended with, for `run`, `call` and the wait of a host read.
    enum class RunEnd : uint8_t { reached, timedOut, unknownOpcode };
    struct RunOutcome {
        RunEnd end;
        uint64_t cycles;
        unsigned deepest;
    };

    std::optional<std::string> execute_set(const SetStatement& set);
    std::optional<std::string> execute_drive(const DriveStatement& drive);
    std::optional<std::string> execute_run_cycles(const RunCycles& run);
    std::optional<std::string> execute_run_until(const RunUntil& run);
    std::optional<std::string> execute_call(const CallStatement& call);
    std::optional<std::string> execute_host_write(const HostWrite& write);
    std::optional<std::string> execute_host_read(const HostRead& read);
    std::optional<std::string> check(const Expectation& expectation) const;

    RunOutcome run_until(std::optional<uint16_t> address, uint64_t cycles, std::optional<unsigned> returnLevel);
    bool step_one();
    std::optional<std::string> wait_for_output_buffer(uint64_t cycles);
    std::string stopped_at() const;
    std::string unknown_opcode() const;
    uint64_t limit_of(const std::optional<Operand>& within) const;

    const std::vector<uint8_t>& program_;
    const OperandValues& values_;
    sim::Board board_;
    sim::Machine machine_;
    StackWatch stackWatch_;
    uint64_t lastCycles_ = 0;   ///< machine cycles of the last run or call
    unsigned lastDeepest_ = 0;  ///< the deepest stack level during it
};

}  // namespace tolva::firmware_tests
