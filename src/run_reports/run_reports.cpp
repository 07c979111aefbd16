/*
 * Collects coverage and cycle profiles for each loaded program and turns them into output at the
 * end. program_loaded() must come first, because observer_for() and test_finished() work on the
 * program loaded last. Each run is then bracketed by those two calls, and its counts add to that
 * program's. finish() finally prints the profiles one by one but merges the coverage into a single
 * tracefile.
 */
#include "run_reports/run_reports.h"

#include <fstream>
#include <ostream>
#include <utility>

#include "run_reports/profile_report.h"

namespace tolva {

RunReports::RunReports(std::string coverageName, bool profiles)
    : coverageName_(std::move(coverageName)), profiles_(profiles) {}

void RunReports::program_loaded(const std::string& title, const isa::Chip& chip, const LoadedProgram& program) {
    // Held by pointer so that the counters keep their addresses when programs_ grows. The chip is
    // not copied and must outlive finish().
    auto runs = std::make_unique<ProgramRuns>();
    runs->title = title;
    runs->chip = &chip;
    runs->program = program;
    if (profiles_) runs->profile = std::make_unique<CycleProfile>(program.names.labels_by_address());
    programs_.push_back(std::move(runs));
}

sim::StepObserver* RunReports::observer_for(const std::string& testName) {
    ProgramRuns& runs = *programs_.back();
    if (runs.profile) runs.profile->start(testName);
    // Replaces the pair of the run before, so an observer returned earlier must no longer be used.
    // With neither report wanted, combined() yields null.
    observers_.emplace(coverageName_.empty() ? nullptr : &runs.coverage, runs.profile.get());
    return observers_->combined();
}

void RunReports::test_finished(const std::string& /*testName*/, const sim::Machine& machine) {
    ProgramRuns& runs = *programs_.back();
    if (runs.profile) runs.profile->finish(machine.cycle());
}

bool RunReports::finish(std::ostream& standardOutput, std::ostream& standardError) {
    if (profiles_) {
        for (const auto& runs : programs_) {
            write_profile(standardOutput, runs->title, *runs->profile);
            warn_of_deep_stack(standardError, *runs->profile);
        }
    }
    if (coverageName_.empty()) return true;
    SourceCoverage coverage;
    for (const auto& runs : programs_) {
        // Only a warning: add() then finds no lines to walk, and the other programs still reach
        // the tracefile.
        if (runs->program.instructionLines.empty()) {
            standardError << "tolva-sim: warning: no coverage of " << runs->title
                          << ": it has no source lines (an image takes them from the debug file of tolva -g, "
                             "--symbols=FILE)\n";
        }
        coverage.add(*runs->chip, runs->program, runs->coverage);
    }
    std::ofstream file(coverageName_, std::ios::binary);
    coverage.write_lcov(file);
    // A stream that failed to open stays failed, so this one check covers opening as well as
    // writing.
    if (!file.flush()) {
        standardError << "tolva-sim: cannot write " << coverageName_ << "\n";
        return false;
    }
    return true;
}

}  // namespace tolva
