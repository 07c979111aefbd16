#pragma once
// The JUnit XML report of a test run, as CI systems read it: a testsuite per
// test file, a testcase per test, a failure inside a failed one; a test file
// that could not run is a testsuite with one testcase in error.

#include <iosfwd>
#include <vector>

#include "firmware_tests/test_file_run.h"

namespace tolva::firmware_tests {

void write_junit_report(std::ostream& stream, const std::vector<FileOutcome>& files);

}  // namespace tolva::firmware_tests
