/*
 * Turns the outcomes of a test run into JUnit XML on a stream. The files are walked twice: first
 * to add up the totals, which the root element carries as attributes ahead of its children, then
 * to write one testsuite per file. Both walks count tests and failures through the same helpers,
 * so the root's numbers stay the sums of the suites' numbers.
 */
#include "firmware_tests/junit_report.h"

#include <ostream>
#include <string>

namespace tolva::firmware_tests {

namespace {

// Works in one pass over the input, so the ampersand of an entity just written is not escaped
// again. Names and messages end up inside quoted attributes, which is why the double quote is
// replaced too.
std::string escaped(const std::string& text) {
    std::string result;
    for (const char c : text) {
        switch (c) {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '"': result += "&quot;"; break;
        default: result += c;
        }
    }
    return result;
}

size_t failures_of(const FileOutcome& file) {
    size_t failures = 0;
    for (const TestOutcome& test : file.tests) failures += test.failure ? 1 : 0;
    return failures;
}

/// A file's tests, or its one test in error.
size_t tests_of(const FileOutcome& file) { return file.error ? 1 : file.tests.size(); }

void write_suite(std::ostream& stream, const FileOutcome& file) {
    const std::string name = escaped(file.fileName);
    stream << "  <testsuite name=\"" << name << "\" tests=\"" << tests_of(file) << "\" failures=\""
           << failures_of(file) << "\" errors=\"" << (file.error ? 1 : 0) << "\">\n";
    // The error belongs to the file and not to one test, so a testcase named after the file
    // carries it. This is the one test that tests_of counts for such a file.
    if (file.error) {
        stream << "    <testcase classname=\"" << name << "\" name=\"" << name << "\">\n"
               << "      <error message=\"" << escaped(*file.error) << "\"/>\n"
               << "    </testcase>\n";
    }
    for (const TestOutcome& test : file.tests) {
        stream << "    <testcase classname=\"" << name << "\" name=\"" << escaped(test.name) << "\"";
        if (!test.failure) {
            stream << "/>\n";
            continue;
        }
        stream << ">\n      <failure message=\"" << escaped(*test.failure) << "\"/>\n    </testcase>\n";
    }
    stream << "  </testsuite>\n";
}

}  // namespace

void write_junit_report(std::ostream& stream, const std::vector<FileOutcome>& files) {
    size_t tests = 0;
    size_t failures = 0;
    size_t errors = 0;
    for (const FileOutcome& file : files) {
        tests += tests_of(file);
        failures += failures_of(file);
        errors += file.error ? 1 : 0;
    }
    stream << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           << "<testsuites tests=\"" << tests << "\" failures=\"" << failures << "\" errors=\"" << errors << "\">\n";
    for (const FileOutcome& file : files) write_suite(stream, file);
    stream << "</testsuites>\n";
}

}  // namespace tolva::firmware_tests
