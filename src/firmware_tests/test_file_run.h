#pragma once
// One test file from its text to its tests' outcomes: its program loaded
// (assembled once through the library, or read as an image), its board,
// its names looked up, then each test from reset.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "firmware_tests/run_watcher.h"

namespace tolva::firmware_tests {

struct TestOutcome {
    std::string name;
    /// Nothing for a pass; else the failure in the GNU form: FILE:LINE: NAME: what failed.
    std::optional<std::string> failure;
};

struct FileOutcome {
    std::string fileName;
    /// The error that kept the file's tests from running (already shown on standard error).
    std::optional<std::string> error;
    std::vector<TestOutcome> tests;
};

/// Runs the tests of the file `fileName`: a line per test on `standardOutput`
/// (`ok NAME` or the failure), errors of the file itself on `standardError`.
FileOutcome run_test_file(const std::string& fileName, RunWatcher* watcher, std::ostream& standardOutput,
                          std::ostream& standardError);

}  // namespace tolva::firmware_tests
