#pragma once
// What --coverage and --profile ask of tolva-sim: they watch every run of
// a plain run, or every test of a --test run, and at the end write the lcov
// tracefile over all of them and print a cycle profile per program.
// Without either option nothing watches the runs, which keep the fast path.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "firmware_tests/run_watcher.h"
#include "run_reports/coverage_counter.h"
#include "run_reports/cycle_profile.h"
#include "run_reports/observer_pair.h"
#include "run_reports/source_coverage.h"

namespace tolva {

class RunReports final : public firmware_tests::RunWatcher {
  public:
    /// `coverageName` empty for no tracefile.
    RunReports(std::string coverageName, bool profiles);

    /// The program of a plain run, or of the tests of a test file, named
    /// `title` in the profile; the runs that follow are of it.
    void program_loaded(const std::string& title, const isa::Chip& chip, const LoadedProgram& program) override;
    sim::StepObserver* observer_for(const std::string& testName) override;
    void test_finished(const std::string& testName, const sim::Machine& machine) override;

    /// Writes the tracefile and prints the profiles, the warnings on
    /// `standardError`; false, after a message, when the tracefile cannot be written.
    bool finish(std::ostream& standardOutput, std::ostream& standardError);

  private:
    struct ProgramRuns {
        std::string title;
        const isa::Chip* chip = nullptr;
        LoadedProgram program;
        CoverageCounter coverage;
        std::unique_ptr<CycleProfile> profile;
    };

    std::string coverageName_;
    bool profiles_;
    std::vector<std::unique_ptr<ProgramRuns>> programs_;
    std::optional<ObserverPair> observers_;
};

}  // namespace tolva
