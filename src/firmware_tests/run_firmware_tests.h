#pragma once
// `tolva-sim --test FILE...`: every test of every file, a line per test,
// then `N passed, N failed` alone on the last line; a JUnit report on request.

#include <iosfwd>
#include <string>
#include <vector>

#include "exit_status.h"
#include "firmware_tests/run_watcher.h"

namespace tolva::firmware_tests {

/// The exit status of a test run.
namespace test_status {
inline constexpr int passed = exit_status::success;         ///< every test passed
inline constexpr int usage = exit_status::usage;             ///< a usage error
inline constexpr int fileError = exit_status::fileError;     ///< a test file, its program or its board could not be read or loaded
inline constexpr int failed = exit_status::assemblyErrors;   ///< a test failed, as an assembly error fails a build
}  // namespace test_status

/// Runs the files' tests; `junitName` empty for no report. `watcher`, when
/// given, watches every run of every test.
int run_firmware_tests(const std::vector<std::string>& files, const std::string& junitName, RunWatcher* watcher,
                       std::ostream& standardOutput, std::ostream& standardError);

}  // namespace tolva::firmware_tests
