#pragma once
// What watches the runs of `tolva-sim --test` from outside, such as a
// coverage or a profile: it hears of each test file's program, and it may
// give an observer that sees every instruction of every run of a test
// (`run`, `call`, and the waits of `host read ... within`).

#include <string>

#include "sim/machine.h"
#include "simulator/program_loader.h"

namespace tolva::firmware_tests {

class RunWatcher {
  public:
    virtual ~RunWatcher() = default;

    /// The program of the test file `testFile` is loaded; the tests that
    /// follow, up to the next call, run it on `chip`.
    virtual void program_loaded(const std::string& testFile, const isa::Chip& chip,
                                const LoadedProgram& program) = 0;

    /// The observer for every run of the test `testName` (from its reset to
    /// its end), or null to watch none. Asked once at the start of each test.
    virtual sim::StepObserver* observer_for(const std::string& testName) = 0;

    /// The test is over: `machine` is as its last statement left it.
    virtual void test_finished(const std::string& /*testName*/, const sim::Machine& /*machine*/) {}
};

}  // namespace tolva::firmware_tests
