// Encoding fixtures. Each tests/cases/encodings/*.a48 is a source whose
// statements carry what they must assemble to in their comment:
//
//         jz      0x150           ;= 96 84 24 50 [60]
//         jz      0x300           ;! valueOutOfRange @17
//         mov     a,#1            ;! outsideMemory @17 = 23 01 [30]
//
//   ;= BYTES [CLOCKS]            no error; the statement places exactly BYTES
//                                from its location on
//   ;! NAME @COLUMN              the statement reports the diagnostic NAME (an
//                                ErrorCode of error_code.h) at COLUMN and
//                                places nothing
//   ;! NAME                      the same where the diagnostic has no column
//   ;! NAME @COLUMN = BYTES [CLOCKS]   it reports NAME and still places BYTES
//
// COLUMN is the column of the GNU form, counted in bytes from 1: where the
// operand field or the word at fault starts.
// BYTES are two-digit hexadecimal numbers separated by blanks; 00*100 stands
// for a hundred bytes 00. CLOCKS is the clock field of the statement's line
// in the listing with -c, "[30]" or "[  ]"; without it that field must be
// blank. Lines without an annotation (org, equ, memsize) must report no error.
// Every address in use after the run must be one that an annotated line
// places; where two lines place the same address, the later one counts. A
// comment after a statement is always an annotation, and anything but the
// forms above fails the fixture; remarks go on comment lines of their own.
//
//   ;@ OPTIONS                   (a comment line of its own) more command-line
//                                options for both runs below, such as --cpu=8042
//
// A fixture runs in memory with -p -l -c -g -w200 --error-format=gnu and its
// own options. The errors and their columns are read from standard error (a
// name never defined counts at its first use), each line's location and clock
// field from the listing of the last pass. An expected error stops the run
// after pass 1, so such a fixture is checked against pass 1; keep error lines
// apart from lines that only pass 2 settles. A second run with its own options alone must give
// the same exit status, standard output and object file.


#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "../unit/test_support.h"
#include "case_support.h"
#include "driver/run.h"
#include "tolva/error_code.h"
#include "platform/memory_platform.h"

namespace tolva {
namespace {

namespace fs = std::filesystem;
using namespace cases;

const fs::path encodingsDir = casesDir / "encodings";

/// What one annotated line of an encoding fixture expects.
struct Expectation {
    size_t line = 0;  // from 1
    int error = 0;    // the diagnostic number; 0 for none
    int column = 0;   // where the diagnostic points, from 1; 0 for none
    std::vector<uint8_t> bytes;
    std::string clockField = "     ";  // columns 24 to 28 of the listing line
};

struct Fixture {
    std::string source;
    std::vector<std::string> lines;
    std::vector<Expectation> expectations;
    std::vector<std::string> options;  // from its ";@" lines
    std::vector<std::string> problems;

    bool expects_errors() const {
        return std::any_of(expectations.begin(), expectations.end(), [](const Expectation& e) { return e.error != 0; });
    }
};

std::vector<std::string> words_of(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

bool is_decimal(const std::string& text) {
    return !text.empty() && text.size() <= 5 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

/// Appends the bytes of "HH" or "HH*N"; false when the word is neither.
bool append_bytes(const std::string& word, std::vector<uint8_t>& bytes) {
    const size_t star = word.find('*');
    const std::string hex = word.substr(0, star);
    if (hex.size() != 2 || !is_hex_digit(hex[0]) || !is_hex_digit(hex[1])) return false;
    size_t count = 1;
    if (star != std::string::npos) {
        const std::string digits = word.substr(star + 1);
        if (!is_decimal(digits) || std::stoul(digits) == 0) return false;
        count = std::stoul(digits);
    }
    bytes.insert(bytes.end(), count, static_cast<uint8_t>(std::stoul(hex, nullptr, 16)));
    return true;
}

/// The number of the ErrorCode named `name`; 0 for no such name.
int error_code_named(std::string_view name) {
    const auto found = std::find(errorCodeNames.begin() + 1, errorCodeNames.end(), name);
    return found == errorCodeNames.end() ? 0 : static_cast<int>(found - errorCodeNames.begin());
}

/// Takes a final clock field ("[30]", "[  ]") off `text`; false when it is malformed.
bool take_clock_field(std::string& text, Expectation& expectation, bool& given) {
    const size_t end = text.find_last_not_of(" \t");
    given = end != std::string::npos && text[end] == ']';
    if (!given) return true;
    const size_t open = text.rfind('[', end);
    if (open == std::string::npos || end - open != 3) return false;
    const std::string inside = text.substr(open + 1, 2);
    const bool digits = std::isdigit(static_cast<unsigned char>(inside[0])) &&
                        std::isdigit(static_cast<unsigned char>(inside[1]));
    if (!digits && inside != "  ") return false;
    expectation.clockField = " [" + inside + "]";
    text.erase(open);
    return true;
}

/// Reads the annotation after the ";" into `expectation`; returns what is wrong with it, or nothing.
std::string parse_annotation(const std::string& annotation, Expectation& expectation) {
    const char marker = annotation.empty() ? ' ' : annotation[0];
    if (marker != '=' && marker != '!') return "unknown annotation";
    std::string rest = annotation.substr(1);
    bool clockGiven = false;
    if (!take_clock_field(rest, expectation, clockGiven)) return "malformed clock field";
    const std::vector<std::string> words = words_of(rest);
    size_t next = 0;
    bool placesBytes = marker == '=';
    if (marker == '!') {
        if (words.empty()) return "no diagnostic named";
        expectation.error = error_code_named(words[0]);
        if (expectation.error == 0) return "no diagnostic named " + words[0];
        next = 1;
        if (next < words.size() && words[next][0] == '@') {
            const std::string digits = words[next].substr(1);
            if (!is_decimal(digits) || std::stoi(digits) == 0) return "malformed column " + words[next];
            expectation.column = std::stoi(digits);
            ++next;
        }
        if (next < words.size()) {
            if (words[next] != "=") return "'=' must come between the diagnostic and the bytes";
            placesBytes = true;
            ++next;
        }
    }
    for (; next < words.size(); ++next) {
        if (!append_bytes(words[next], expectation.bytes)) return "malformed byte " + words[next];
    }
    if (placesBytes && expectation.bytes.empty()) return "no bytes after '='";
    if (!placesBytes && clockGiven) return "a clock field needs the bytes";
    return "";
}

/// Reads a fixture and its annotations; malformed ones become problems naming the line.
Fixture load_fixture(const std::string& name) {
    Fixture fixture;
    fixture.source = read_file(encodingsDir / name);
    fixture.lines = lines_of(fixture.source);
    for (size_t i = 0; i < fixture.lines.size(); ++i) {
        const std::string& line = fixture.lines[i];
        const size_t semicolon = line.find(';');
        if (semicolon == std::string::npos) continue;
        const std::string annotation = line.substr(semicolon + 1);
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        if (line.find_first_not_of(" \t") == semicolon) {  // a comment line
            if (!annotation.empty() && annotation[0] == '@') {
                for (const std::string& option : words_of(annotation.substr(1))) fixture.options.push_back(option);
            } else if (!annotation.empty() && (annotation[0] == '=' || annotation[0] == '!')) {
                fixture.problems.push_back(where + "an annotation without a statement: " + line);
            }
            continue;
        }
        Expectation expectation;
        expectation.line = i + 1;
        const std::string problem = parse_annotation(annotation, expectation);
        if (problem.empty()) fixture.expectations.push_back(expectation);
        else fixture.problems.push_back(where + problem + ": " + line);
    }
    if (fixture.expectations.empty() && fixture.problems.empty()) fixture.problems.push_back("no annotated line");
    return fixture;
}

std::vector<std::string> fixture_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(encodingsDir)) {
        if (entry.path().extension() == ".a48") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// Assembles the fixture as prog.a48 in memory with the options and its own, as the command line does.
AssemblyResult assemble_fixture(MemoryPlatform& platform, const Fixture& fixture, std::vector<std::string> options) {
    platform.add_file("prog.a48", fixture.source);
    options.insert(options.end(), fixture.options.begin(), fixture.options.end());
    options.push_back("prog.a48");
    return assemble(parse_command_line(options, platform), platform);
}

const std::vector<std::string> listedRun = {"-p", "-l", "-c", "-g", "-w200"};

/// A diagnostic where it points: its line, its column (0 for none) and its number.
struct LineError {
    size_t line = 0;
    int column = 0;
    int error = 0;

    auto operator<=>(const LineError&) const = default;
};

/// The number of the message that opens `text`, alone or before the colon or
/// blank that leads to its subject; the size of the message table for none.
int message_number(const std::string& text) {
    for (size_t code = 1; code < errorMessages.size(); ++code) {
        const std::string_view message = errorMessages[code];
        if (text.compare(0, message.size(), message) != 0) continue;
        if (text.size() == message.size() || text[message.size()] == ':' || text[message.size()] == ' ') {
            return static_cast<int>(code);
        }
    }
    return static_cast<int>(errorMessages.size());
}

/// The errors of the GNU form on standard error, "prog.a48:LINE[:COLUMN]: error: MESSAGE".
std::vector<LineError> reported_errors(const std::string& errorOutput) {
    static const std::regex error(R"(prog\.a48:(\d+)(?::(\d+))?: error: (.*))");
    std::vector<LineError> errors;
    for (const std::string& line : lines_of(errorOutput)) {
        std::smatch match;
        if (!std::regex_match(line, match, error)) continue;
        const int column = match[2].matched ? std::stoi(match[2]) : 0;
        errors.push_back({std::stoul(match[1]), column, message_number(match[3])});
    }
    std::sort(errors.begin(), errors.end());
    return errors;
}

std::string describe(const LineError& error) {
    const auto code = static_cast<size_t>(error.error);
    const std::string_view name = code < errorCodeNames.size() ? errorCodeNames[code] : "an unknown message";
    const std::string column = error.column == 0 ? " (no column)" : ":" + std::to_string(error.column);
    return "line " + std::to_string(error.line) + column + ": " + std::string(name);
}

void check_errors(const Fixture& fixture, const std::string& errorOutput) {
    std::vector<LineError> expected;
    for (const Expectation& e : fixture.expectations) {
        if (e.error != 0) expected.push_back({e.line, e.column, e.error});
    }
    std::sort(expected.begin(), expected.end());
    const std::vector<LineError> reported = reported_errors(errorOutput);
    std::vector<LineError> missing, unexpected;
    std::set_difference(expected.begin(), expected.end(), reported.begin(), reported.end(),
                        std::back_inserter(missing));
    std::set_difference(reported.begin(), reported.end(), expected.begin(), expected.end(),
                        std::back_inserter(unexpected));
    for (const LineError& error : missing) ADD_FAILURE() << describe(error) << " was not reported";
    for (const LineError& error : unexpected) ADD_FAILURE() << describe(error) << " was reported";
}

/// One source line as the listing shows it with -c.
struct ListedLine {
    std::string address;     // four hexadecimal digits, or blanks
    std::string clockField;  // columns 24 to 28
    std::string text;        // the source text
};

bool consists_of(std::string_view text, std::string_view allowed) {
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

/// The listing line of a source line, recognised by its columns; nothing for any other line.
std::optional<ListedLine> listed_source_line(const std::string& line) {
    if (line.size() < 29 || line[28] != ' ') return std::nullopt;
    const std::string_view view(line);
    const std::string_view address = view.substr(0, 4), separator = view.substr(4, 3), clocks = view.substr(23, 5);
    const std::string_view clockCount = clocks.substr(2, 2);
    const bool fields = (address == "    " || consists_of(address, "0123456789abcdef")) &&
                        (separator == " : " || separator == " = " || separator == "   ") &&
                        consists_of(view.substr(7, 16), "0123456789abcdef. ");
    const bool clockField = clocks == "     " || (clocks.substr(0, 2) == " [" && clocks[4] == ']' &&
                                                  (clockCount == "  " || consists_of(clockCount, "0123456789")));
    if (!fields || !clockField) return std::nullopt;
    return ListedLine{std::string(address), std::string(clocks), line.substr(29)};
}

/// The listing's lines of the last pass it lists, one per source line; empty
/// after a failure when they do not line up with the source.
std::vector<ListedLine> last_pass_lines(const std::string& listing, const Fixture& fixture) {
    std::vector<ListedLine> listed;
    for (const std::string& line : lines_of(listing)) {
        if (std::optional<ListedLine> sourceLine = listed_source_line(line)) listed.push_back(*sourceLine);
    }
    const size_t count = fixture.lines.size();
    if (listed.size() != count && listed.size() != 2 * count) {
        ADD_FAILURE() << "the listing shows " << listed.size() << " source lines for " << count;
        return {};
    }
    listed.erase(listed.begin(), listed.end() - static_cast<std::ptrdiff_t>(count));
    for (size_t i = 0; i < count; ++i) {
        if (listed[i].text != fixture.lines[i]) {
            ADD_FAILURE() << "line " << i + 1 << " is listed as " << listed[i].text;
            return {};
        }
    }
    return listed;
}

std::string hex(uint32_t value, int digits) {
    std::string text(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = "0123456789abcdef"[value & 15];
    return text;
}

/// The bytes as an annotation writes them; "--" for an unused address.
std::string hex_bytes(const std::vector<int>& bytes) {
    std::string text;
    for (int byte : bytes) text += byte < 0 ? " --" : " " + hex(static_cast<uint32_t>(byte), 2);
    return text;
}

constexpr size_t memoryAddresses = 65536;

/// Where the annotated bytes go: each line's location and, per address, the
/// line that places it last (0 for none).
struct ExpectedImage {
    std::vector<uint16_t> locations;  // by line
    std::vector<size_t> owner = std::vector<size_t>(memoryAddresses, 0);
};

/// Locates the bytes of every annotated line from its listing line, and checks its clock field there.
ExpectedImage locate_bytes(const Fixture& fixture, const std::vector<ListedLine>& listed) {
    ExpectedImage expected;
    expected.locations.assign(fixture.lines.size() + 1, 0);
    for (const Expectation& e : fixture.expectations) {
        if (e.bytes.empty()) continue;
        const ListedLine& line = listed[e.line - 1];
        EXPECT_EQ(line.clockField, e.clockField) << "the clock field of line " << e.line;
        if (line.address == "    ") {
            ADD_FAILURE() << "line " << e.line << " shows no address in the listing";
            continue;
        }
        const auto location = static_cast<uint16_t>(std::stoul(line.address, nullptr, 16));
        expected.locations[e.line] = location;
        for (size_t i = 0; i < e.bytes.size(); ++i) expected.owner[static_cast<uint16_t>(location + i)] = e.line;
    }
    return expected;
}

/// Compares the bytes of one line with the image, except those a later line places.
void check_line_bytes(const Expectation& e, const ExpectedImage& expected, const AssemblyResult& placed) {
    std::vector<int> want, found;
    for (size_t i = 0; i < e.bytes.size(); ++i) {
        const auto address = static_cast<uint16_t>(expected.locations[e.line] + i);
        if (expected.owner[address] != e.line) continue;
        want.push_back(e.bytes[i]);
        found.push_back(placed.used[address] ? placed.memory[address] : -1);
    }
    if (want != found) {
        ADD_FAILURE() << "line " << e.line << " at " << hex(expected.locations[e.line], 4) << ": expected"
                      << hex_bytes(want) << ", placed" << hex_bytes(found);
    }
}

/// Checks each line's bytes and clock field, and that no line places more.
void check_placed_bytes(const Fixture& fixture, const std::vector<ListedLine>& listed, const AssemblyResult& placed) {
    const ExpectedImage expected = locate_bytes(fixture, listed);
    for (const Expectation& e : fixture.expectations) {
        if (!e.bytes.empty()) check_line_bytes(e, expected, placed);
    }
    for (uint32_t address = 0; address < memoryAddresses; ++address) {
        if (expected.owner[address] == 0 && placed.used[address]) {
            ADD_FAILURE() << "address " << hex(address, 4) << " is used, but no annotated line places it";
            return;
        }
    }
}

class EncodingFixture : public ::testing::TestWithParam<std::string> {};

TEST_P(EncodingFixture, BytesClocksAndErrors) {
    const Fixture fixture = load_fixture(GetParam());
    for (const std::string& problem : fixture.problems) ADD_FAILURE() << GetParam() << ": " << problem;
    if (!fixture.problems.empty()) return;
    MemoryPlatform platform;
    std::vector<std::string> options = listedRun;
    options.push_back("--error-format=gnu");
    const AssemblyResult result = assemble_fixture(platform, fixture, options);
    const int status = result.exitStatus;
    const std::string& errorOutput = platform.standard_error_text();
    EXPECT_EQ(status, fixture.expects_errors() ? 3 : 0) << errorOutput;
    check_errors(fixture, errorOutput);
    const std::string* listing = platform.file("prog.lst");
    ASSERT_NE(listing, nullptr);
    const std::vector<ListedLine> listed = last_pass_lines(*listing, fixture);
    if (!listed.empty()) check_placed_bytes(fixture, listed, result);
}

TEST_P(EncodingFixture, ListingAndDebugFileLeaveTheObjectAlone) {
    const Fixture fixture = load_fixture(GetParam());
    MemoryPlatform listed, plain;
    EXPECT_EQ(assemble_fixture(listed, fixture, listedRun).exitStatus, assemble_fixture(plain, fixture, {}).exitStatus);
    expect_same("standard output", plain.standard_output_text(), listed.standard_output_text());
    const std::string* object = plain.file("prog.bin");
    const std::string* listedObject = listed.file("prog.bin");
    EXPECT_EQ(object != nullptr, !fixture.expects_errors()) << "an object file is written unless there are errors";
    ASSERT_EQ(listedObject != nullptr, object != nullptr);
    if (object != nullptr) expect_same("object file", *object, *listedObject);
}

INSTANTIATE_TEST_SUITE_P(Encodings, EncodingFixture, ::testing::ValuesIn(fixture_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return test_name(fs::path(info.param).stem().string());
                         });

}  // namespace
}  // namespace tolva
