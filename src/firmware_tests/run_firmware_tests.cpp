/*
 * Runs the test files in the order given and turns their outcomes into a totals line, an optional
 * report and an exit status. A file in error does not keep the later files from running. The
 * totals are printed before the report is written, so they appear even when the report fails.
 */
#include "firmware_tests/run_firmware_tests.h"

#include <fstream>
#include <ostream>

#include "firmware_tests/junit_report.h"
#include "firmware_tests/test_file_run.h"

namespace tolva::firmware_tests {

int run_firmware_tests(const std::vector<std::string>& files, const std::string& junitName, RunWatcher* watcher,
                       std::ostream& standardOutput, std::ostream& standardError) {
    std::vector<FileOutcome> outcomes;
    size_t passed = 0;
    size_t failed = 0;
    bool fileErrors = false;
    for (const std::string& file : files) {
        outcomes.push_back(run_test_file(file, watcher, standardOutput, standardError));
        fileErrors = fileErrors || outcomes.back().error.has_value();
        for (const TestOutcome& test : outcomes.back().tests) ++(test.failure ? failed : passed);
    }
    standardOutput << passed << " passed, " << failed << " failed\n";
    if (!junitName.empty()) {
        std::ofstream report(junitName, std::ios::binary);
        write_junit_report(report, outcomes);
        // A report that could not be opened is caught here too, since its stream is already in a
        // failed state.
        if (!report.flush()) {
            standardError << "tolva-sim: cannot write " << junitName << "\n";
            return test_status::fileError;
        }
    }
    // A file error outranks failed tests: one file in error and two failed tests give fileError.
    if (fileErrors) return test_status::fileError;
    return failed > 0 ? test_status::failed : test_status::passed;
}

}  // namespace tolva::firmware_tests
