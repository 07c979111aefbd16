#pragma once
// `tolva-sim --test FILE...`: every test of every file, a line per test,
// then `N passed, N failed` alone on the last line; a JUnit report on request.

#include <iosfwd>
#include <string>
#include <vector>

#include "firmware_tests/run_watcher.h"

namespace tolva::firmware_tests {

/// The exit status of a test run.
namespace test_status {
inline constexpr int passed = 0;       ///< every test passed
inline constexpr int usage = 1;        ///< a usage error
inline constexpr int fileError = 2;    ///< a test file, its program or its board could not be read or loaded
inline constexpr int failed = 3;       ///< a test failed
}  // namespace test_status

/// Runs the files' tests; `junitName` empty for no report. `watcher`, when
/// given, watches every run of every test.
int run_firmware_tests(const std::vector<std::string>& files, const std::string& junitName, RunWatcher* watcher,
                       std::ostream& standardOutput, std::ostream& standardError);

}  // namespace tolva::firmware_tests
