// The examples of the user manual, docs/manual.md, are assembled here, so
// that the manual cannot drift from the program. An example is:
//
//   <!-- tolva ARGUMENTS -->        optional; the command line, default "-l"
//   ```a48 NAME / ```records NAME / ```bytes NAME
//                                   optional input files, before the source
//   ```a48                          the source, stored under the first
//                                   argument that is not an option, else
//                                   prog.a48 (which is then added to the
//                                   command line)
//   ```listing / ```output / ```errors
//                                   lines that must appear, one after the
//                                   other, in the listing file, on standard
//                                   output or on standard error
//   ```file NAME / ```bytes NAME    the whole contents of an output file:
//                                   text, or hexadecimal bytes and "quoted"
//                                   texts
//
// The result blocks follow the source directly (only empty lines between).
// An example without a source block runs its command line as written, on
// the files of the example before it. Listing lines are compared whole,
// except for trailing blanks (which the manual cannot show) and the form
// feed that starts a page.
//
// The examples folder and the inputs of the end-to-end cases of its
// programs are checked to be the same files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "../test_support.h"
#include "driver/run.h"
#include "platform/memory_platform.h"

namespace tolva {
namespace {

namespace fs = std::filesystem;

const fs::path repositoryRoot = fs::path(TOLVA_CASES_DIR).parent_path().parent_path();

using testing::lines_of;
using testing::read_file;

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

/// A result an example must produce.
struct Check {
    std::string kind;  // listing, output, errors, file or bytes
    std::string name;  // the file of file and bytes
    std::string text;
    size_t line;       // of the block in the manual
};

struct Example {
    size_t line = 0;
    std::vector<std::string> arguments{"-l"};
    bool ownSource = false;
    std::map<std::string, std::string> files;
    std::vector<Check> checks;
};

/// How a failing example names itself.
void PrintTo(const Example& example, std::ostream* out) { *out << "the example at manual line " << example.line; }

struct Manual {
    std::vector<Example> examples;
    std::vector<std::string> problems;
};

bool is_file_argument(const std::string& argument) {
    return !argument.empty() && argument[0] != '-' && argument[0] != '+' && argument != "?";
}

/// The contents of a bytes block: pairs of hexadecimal digits and "quoted" texts.
std::optional<std::string> decode_bytes(const std::string& text) {
    std::string bytes;
    size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        } else if (text[i] == '"') {
            size_t end = text.find('"', i + 1);
            if (end == std::string::npos) return std::nullopt;
            bytes += text.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            size_t end = i;
            while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
            std::string pair = text.substr(i, end - i);
            if (pair.size() != 2 || !std::isxdigit(static_cast<unsigned char>(pair[0])) ||
                !std::isxdigit(static_cast<unsigned char>(pair[1]))) {
                return std::nullopt;
            }
            bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
            i = end;
        }
    }
    return bytes;
}

class ManualReader {
  public:
    Manual read(const std::string& text) {
        std::vector<std::string> lines = lines_of(text);
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (line.rfind("<!-- tolva", 0) == 0) {
                comment(line, i + 1);
            } else if (line.rfind("```", 0) == 0) {
                size_t end = i + 1;
                std::string body;
                while (end < lines.size() && lines[end] != "```") body += lines[end++] + "\n";
                if (end == lines.size()) problem(i + 1, "block without its closing fence");
                block(words_of(line.substr(3)), body, i + 1);
                i = end;
            } else if (!line.empty() && current && acceptingResults) {
                finish();
            }
        }
        finish();
        return std::move(manual);
    }

  private:
    Manual manual;
    std::optional<Example> current;
    bool acceptingResults = false;              // the source (or the first result) has been seen
    std::map<std::string, std::string> lastFiles;  // of the last example with its own source

    void problem(size_t line, const std::string& what) {
        manual.problems.push_back("manual line " + std::to_string(line) + ": " + what);
    }

    void start(size_t line) {
        finish();
        current = Example{};
        current->line = line;
    }

    void finish() {
        if (!current) return;
        if (current->checks.empty()) problem(current->line, "an example that shows no result");
        if (current->ownSource) lastFiles = current->files;
        manual.examples.push_back(std::move(*current));
        current.reset();
        acceptingResults = false;
    }

    void comment(const std::string& line, size_t number) {
        const std::string close = "-->";
        if (line.size() < close.size() || line.compare(line.size() - close.size(), close.size(), close) != 0) {
            problem(number, "an example comment must end on its line");
            return;
        }
        start(number);
        current->arguments = words_of(line.substr(10, line.size() - 10 - close.size()));
    }

    void block(const std::vector<std::string>& info, const std::string& body, size_t line) {
        std::string kind = info.empty() ? "" : info[0];
        std::string name = info.size() > 1 ? info[1] : "";
        bool input = !name.empty() && (kind == "a48" || kind == "records" || (kind == "bytes" && !acceptingResults));
        if (kind == "a48" && name.empty()) {
            source(body, line);
        } else if (input) {
            if (!current || acceptingResults) {
                problem(line, "an input file outside an example");
                return;
            }
            std::optional<std::string> contents = kind == "bytes" ? decode_bytes(body) : body;
            if (!contents) problem(line, "a bytes block holds something other than pairs and \"texts\"");
            else current->files[name] = *contents;
        } else if (kind == "listing" || kind == "output" || kind == "errors" || kind == "file" || kind == "bytes") {
            if (!current) {
                problem(line, "a result without an example");
                return;
            }
            if (!current->ownSource && !acceptingResults) current->files = lastFiles;
            acceptingResults = true;
            if ((kind == "file" || kind == "bytes") && name.empty()) problem(line, "a file result names no file");
            current->checks.push_back({kind, name, body, line});
        } else if (current && acceptingResults) {
            finish();
        }
    }

    void source(const std::string& body, size_t line) {
        if (!current || acceptingResults) start(line);
        Example& example = *current;
        auto named = std::find_if(example.arguments.begin(), example.arguments.end(), is_file_argument);
        std::string name = named != example.arguments.end() ? *named : "prog.a48";
        if (named == example.arguments.end()) example.arguments.push_back(name);
        example.files[name] = body;
        example.ownSource = true;
        acceptingResults = true;
    }
};

const Manual& manual() {
    static const Manual parsed = [] {
        std::optional<std::string> text = read_file(repositoryRoot / "docs" / "manual.md");
        if (!text) {
            Manual missing;
            missing.problems.push_back("cannot read " + (repositoryRoot / "docs" / "manual.md").string());
            return missing;
        }
        return ManualReader().read(*text);
    }();
    return parsed;
}

/// The listing file of a command line: "-l<name>", else the source name with ".lst".
std::string listing_name(const std::vector<std::string>& arguments) {
    std::string named;
    for (const std::string& argument : arguments) {
        if (argument.size() > 2 && argument.rfind("-l", 0) == 0) named = argument.substr(2);
    }
    if (!named.empty()) return named;
    auto source = std::find_if(arguments.begin(), arguments.end(), is_file_argument);
    std::string name = source != arguments.end() ? *source : "prog.a48";
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0 && name.find('/', dot) == std::string::npos) name.resize(dot);
    return name + ".lst";
}

/// The lines as the manual can show them: no form feeds, no trailing blanks.
std::vector<std::string> comparable_lines(const std::string& text) {
    std::vector<std::string> lines = lines_of(text);
    for (std::string& line : lines) {
        line.erase(std::remove(line.begin(), line.end(), '\f'), line.end());
        while (!line.empty() && line.back() == ' ') line.pop_back();
    }
    return lines;
}

/// Whether `want` occurs in `got` as consecutive lines.
bool contains_run(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    if (want.empty()) return true;
    if (want.size() > got.size()) return false;
    for (size_t start = 0; start + want.size() <= got.size(); ++start) {
        if (std::equal(want.begin(), want.end(), got.begin() + static_cast<std::ptrdiff_t>(start))) return true;
    }
    return false;
}

std::string numbered(const std::string& text) {
    std::string out;
    for (const std::string& line : lines_of(text)) out += "    |" + line + "\n";
    return out;
}

TEST(ManualExamples, ManualIsWellFormed) {
    for (const std::string& problem : manual().problems) ADD_FAILURE() << problem;
    EXPECT_FALSE(manual().examples.empty()) << "docs/manual.md holds no example";
}

class ManualExample : public ::testing::TestWithParam<Example> {};

TEST_P(ManualExample, ProducesWhatTheManualShows) {
    const Example& example = GetParam();
    MemoryPlatform platform;
    for (const auto& [name, contents] : example.files) platform.add_file(name, contents);
    run(example.arguments, platform);
    for (const Check& check : example.checks) {
        SCOPED_TRACE("the " + check.kind + " block at manual line " + std::to_string(check.line));
        const std::string& stdoutText = platform.standard_output_text();
        if (check.kind == "listing" || check.kind == "output" || check.kind == "errors") {
            const std::string* actual = check.kind == "errors" ? &platform.standard_error_text() : &stdoutText;
            if (check.kind == "listing") {
                std::string name = listing_name(example.arguments);
                if (name != "-") actual = platform.file(name);
                ASSERT_NE(actual, nullptr) << "no listing file " << name;
            }
            EXPECT_TRUE(contains_run(comparable_lines(*actual), comparable_lines(check.text)))
                << "expected these lines one after the other:\n"
                << numbered(check.text) << "in:\n"
                << numbered(*actual);
        } else {
            const std::string* actual = platform.file(check.name);
            ASSERT_NE(actual, nullptr) << "no file " << check.name << "; standard output:\n" << stdoutText;
            if (check.kind == "file") {
                EXPECT_EQ(*actual, check.text);
            } else {
                std::optional<std::string> expected = decode_bytes(check.text);
                ASSERT_TRUE(expected.has_value()) << "a bytes block holds something other than pairs and texts";
                EXPECT_EQ(*actual, *expected);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Manual, ManualExample, ::testing::ValuesIn(manual().examples),
                         [](const ::testing::TestParamInfo<Example>& info) {
                             return "line_" + std::to_string(info.param.line);
                         });

TEST(ManualExamples, ExampleCasesAssembleTheExamplePrograms) {
    const fs::path cases = fs::path(TOLVA_CASES_DIR) / "examples";
    ASSERT_TRUE(fs::is_directory(cases));
    for (const auto& entry : fs::recursive_directory_iterator(cases)) {
        if (!entry.is_regular_file() || entry.path().parent_path().filename() != "in") continue;
        fs::path program = repositoryRoot / "examples" / entry.path().filename();
        std::optional<std::string> original = read_file(program);
        ASSERT_TRUE(original.has_value()) << entry.path() << " has no counterpart " << program;
        EXPECT_EQ(read_file(entry.path()), original) << entry.path() << " differs from " << program;
    }
}

}  // namespace
}  // namespace tolva
