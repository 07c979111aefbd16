// End-to-end cases. A case is a folder under tests/cases holding:
//   cmd     the command line, one argument per line
//   status  the expected exit status
//   stdout  the expected standard output
//   stderr  (optional) the expected standard error
//   env     (optional) environment variables, NAME=value per line
//   absent  (optional) names of files the run must not create, one per line
//   in/     the input files, by their names relative to the working folder
//   out/    the expected output files, compared byte for byte; a binary
//           file NAME is written as the text NAME.bytes, its bytes as pairs
//           of hexadecimal digits, with blanks and line breaks between them
//           free and "#" opening a comment to the end of the line:
//               84 10 ff      # jmp 0x410, then an unused byte
// Any other entry fails the case, so that a misspelt annotation cannot pass
// silently, and so does a malformed dump. Every case runs twice: in memory, and through the real program
// in a scratch folder.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../unit/test_support.h"
#include "byte_dump.h"
#include "case_support.h"
#include "driver/run.h"
#include "tolva/error_code.h"
#include "platform/memory_platform.h"

namespace tolva {
namespace {

namespace fs = std::filesystem;

using namespace cases;


struct Case {
    std::string name;
    std::vector<std::string> arguments;
    int status = 0;
    std::string standardOutput;
    std::optional<std::string> standardError;
    std::map<std::string, std::string> environment;
    std::vector<std::string> absent;
    std::map<std::string, std::string> inputs;
    std::map<std::string, std::string> outputs;
    std::vector<std::string> problems;
};

std::map<std::string, std::string> files_below(const fs::path& root) {
    std::map<std::string, std::string> files;
    if (!fs::exists(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).generic_string()] = read_file(entry.path());
    }
    return files;
}

/// The expected output files, with every byte dump replaced by the file it stands for.
std::map<std::string, std::string> expected_outputs(const fs::path& root, std::vector<std::string>& problems) {
    std::map<std::string, std::string> outputs;
    for (auto& [name, contents] : files_below(root)) {
        if (!name.ends_with(byteDumpSuffix)) {
            outputs[name] = std::move(contents);
            continue;
        }
        const std::string file = name.substr(0, name.size() - byteDumpSuffix.size());
        const std::optional<std::string> bytes = bytes_of_dump(contents);
        if (!bytes) problems.push_back("out/" + name + " holds more than pairs of hexadecimal digits");
        else if (!outputs.emplace(file, *bytes).second) problems.push_back("out/" + file + " is given twice");
    }
    return outputs;
}

Case load_case(const std::string& name) {
    const fs::path dir = casesDir / name;
    Case c;
    c.name = name;
    const std::set<std::string> known = {"cmd", "status", "stdout", "stderr", "env", "absent", "in", "out"};
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string entryName = entry.path().filename().string();
        if (known.count(entryName) == 0) c.problems.push_back("unknown entry in the case folder: " + entryName);
    }
    c.arguments = lines_of(read_file(dir / "cmd"));
    if (!fs::exists(dir / "status") || !fs::exists(dir / "stdout")) c.problems.push_back("status or stdout missing");
    c.status = std::atoi(read_file(dir / "status").c_str());
    c.standardOutput = read_file(dir / "stdout");
    if (fs::exists(dir / "stderr")) c.standardError = read_file(dir / "stderr");
    for (const std::string& line : lines_of(read_file(dir / "env"))) {
        size_t equals = line.find('=');
        if (equals == std::string::npos) c.problems.push_back("env line without '=': " + line);
        else c.environment[line.substr(0, equals)] = line.substr(equals + 1);
    }
    c.absent = lines_of(read_file(dir / "absent"));
    c.inputs = files_below(dir / "in");
    c.outputs = expected_outputs(dir / "out", c.problems);
    return c;
}

std::vector<std::string> case_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(casesDir)) {
        if (entry.is_directory() && fs::exists(entry.path() / "cmd")) {
            names.push_back(fs::relative(entry.path(), casesDir).generic_string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ByteDump, ReadsPairsOfDigitsBetweenBlanksAndComments) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> dumps = {
        {"", ""},
        {"00 7f\n80ff  # a comment 12\n", std::string("\x00\x7f\x80\xff", 4)},
        {"4A4b\r\n\t4c # no line end after the comment", "JKL"},
        {"# only a comment\n", ""},
        {"0", std::nullopt},
        {"00 1", std::nullopt},
        {"0 0", std::nullopt},
        {"0g", std::nullopt},
        {"00,01", std::nullopt},
    };
    for (const auto& [dump, bytes] : dumps) EXPECT_EQ(bytes_of_dump(dump), bytes) << dump;
}

class EndToEnd : public ::testing::TestWithParam<std::string> {};

bool uses_gnu_form(const Case& c) {
    return std::find(c.arguments.begin(), c.arguments.end(), "--error-format=gnu") != c.arguments.end();
}

/// Every line that the GNU form writes names a file, a line and the kind, so
/// that editors and build tools read it.
void expect_gnu_form(const std::string& standardError) {
    static const std::regex form(R"(^[^:\n]+:[0-9]+(:[0-9]+)?: (error|warning|note): .+$)");
    for (const std::string& line : lines_of(standardError)) {
        EXPECT_TRUE(std::regex_match(line, form)) << "not in the GNU form: " << line;
    }
}

TEST_P(EndToEnd, InMemory) {
    Case c = load_case(GetParam());
    for (const std::string& problem : c.problems) ADD_FAILURE() << problem;
    MemoryPlatform platform;
    for (const auto& [name, contents] : c.inputs) platform.add_file(name, contents);
    for (const auto& [name, value] : c.environment) platform.set_environment(name, value);
    int status = run(c.arguments, platform);
    EXPECT_EQ(status, c.status);
    expect_same("standard output", c.standardOutput, platform.standard_output_text());
    if (c.standardError) expect_same("standard error", *c.standardError, platform.standard_error_text());
    if (uses_gnu_form(c)) expect_gnu_form(platform.standard_error_text());
    for (const auto& [name, contents] : c.outputs) {
        const std::string* written = platform.file(name);
        if (written == nullptr) ADD_FAILURE() << "output file " << name << " was not written";
        else expect_same("file " + name, contents, *written);
    }
    for (const std::string& name : c.absent) EXPECT_FALSE(platform.has_file(name)) << name << " must not exist";
}

/// Runs the real program in `dir` and returns its exit status.
int run_program(const fs::path& dir, const Case& c, const fs::path& outPath, const fs::path& errPath) {
    pid_t child = fork();
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr)) _exit(126);
        unsetenv("INCLUDE");
        for (const auto& [name, value] : c.environment) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        std::string program = TOLVA_BINARY;
        argv.push_back(program.data());
        std::vector<std::string> arguments = c.arguments;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(126);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_P(EndToEnd, RealProgram) {
    Case c = load_case(GetParam());
    fs::path scratch = fs::temp_directory_path() / ("tolva-case-" + std::to_string(getpid()));
    fs::path dir = scratch / "work";
    fs::remove_all(scratch);
    fs::create_directories(dir);
    for (const auto& [name, contents] : c.inputs) {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary) << contents;
    }
    int status = run_program(dir, c, scratch / "stdout", scratch / "stderr");
    EXPECT_EQ(status, c.status);
    expect_same("standard output", c.standardOutput, read_file(scratch / "stdout"));
    if (c.standardError) expect_same("standard error", *c.standardError, read_file(scratch / "stderr"));
    for (const auto& [name, contents] : c.outputs) {
        if (!fs::exists(dir / name)) ADD_FAILURE() << "output file " << name << " was not written";
        else expect_same("file " + name, contents, read_file(dir / name));
    }
    for (const std::string& name : c.absent) EXPECT_FALSE(fs::exists(dir / name)) << name << " must not exist";
    fs::remove_all(scratch);
}

/// A test name made of the letters and digits of `name`, with "_" for the rest.
INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, ::testing::ValuesIn(case_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return test_name(info.param); });

}  // namespace
}  // namespace tolva
