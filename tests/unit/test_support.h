#pragma once
// Shared helpers for tests: runs of a program in memory, files, and time limits.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "driver/options.h"
#include "driver/run.h"
#include "platform/memory_platform.h"
#include "tolva/assembler.h"

namespace tolva::testing {

/// Runs the program on prog.a48, which the caller has added, with `options`
/// before the name and no object file; returns the exit status.
inline int run_on_program(MemoryPlatform& platform, std::vector<std::string> options) {
    options.push_back("-onul");
    options.push_back("prog.a48");
    return tolva::run(options, platform);
}

/// Assembles prog.a48, which the caller has added, as the command line does
/// with `options` before the name and no object file: the messages and the
/// listing are written to the platform, and the result keeps the rest.
inline AssemblyResult assemble_program(MemoryPlatform& platform, std::vector<std::string> options) {
    options.push_back("-onul");
    options.push_back("prog.a48");
    return assemble(parse_command_line(options, platform), platform);
}

/// An error as the tests compare them: its code, its pass (0 for pass 1) and
/// the line of the innermost input level it was found on.
struct ErrorAt {
    ErrorCode code;
    int16_t pass;
    uint32_t line;
    bool operator==(const ErrorAt&) const = default;
};

/// The errors of a run, warnings and notes left out, in the order reported.
inline std::vector<ErrorAt> errors_of(const AssemblyResult& result) {
    std::vector<ErrorAt> errors;
    for (const Diagnostic& diagnostic : result.diagnostics) {
        if (diagnostic.severity == Severity::error) errors.push_back({diagnostic.code, diagnostic.passIndex, diagnostic.inputLine});
    }
    return errors;
}

/// The symbol of that name in a result, or null when the run has none.
inline const SymbolRecord* symbol_of(const AssemblyResult& result, const std::string& name) {
    const auto found = std::find_if(result.symbols.begin(), result.symbols.end(),
                                    [&name](const SymbolRecord& symbol) { return symbol.name == name; });
    return found == result.symbols.end() ? nullptr : &*found;
}

/// Errors by code and line, both passes, as program-level tests compare them.
using CodeLines = std::vector<std::pair<ErrorCode, uint32_t>>;

/// A program assembled from one source, prog.a48, with what it left behind.
struct Assembled {
    std::unique_ptr<MemoryPlatform> platform = std::make_unique<MemoryPlatform>();
    AssemblyResult result;
    int status = 0;
    CodeLines errors;

    const SymbolRecord* symbol(const std::string& name) const { return symbol_of(result, name); }
    /// What the run printed on standard output.
    const std::string& out() const { return platform->standard_output_text(); }
    /// The listing file prog.lst, empty when the run wrote none.
    std::string listing() const {
        const std::string* text = platform->file("prog.lst");
        return text == nullptr ? std::string() : *text;
    }
};

/// Assembles `source` as prog.a48 with the options.
inline Assembled assemble_source(const std::string& source, std::vector<std::string> options = {}) {
    Assembled assembled;
    assembled.platform->add_file("prog.a48", source);
    assembled.result = assemble_program(*assembled.platform, std::move(options));
    assembled.status = assembled.result.exitStatus;
    for (const ErrorAt& error : errors_of(assembled.result)) assembled.errors.emplace_back(error.code, error.line);
    return assembled;
}

/// An address that nothing wrote, in an expected byte run.
inline constexpr int unusedByte = -1;

/// The bytes of a result from `address` on, `unusedByte` for addresses never written.
inline std::vector<int> bytes_of(const AssemblyResult& result, uint16_t address, size_t count) {
    std::vector<int> bytes;
    for (size_t i = 0; i < count; ++i) {
        const auto at = static_cast<uint16_t>(address + i);
        bytes.push_back(result.used[at] ? result.memory[at] : unusedByte);
    }
    return bytes;
}

/// The text of a listing's lines of macro expansions, after their ">" mark.
inline std::vector<std::string> expansion_lines(const std::string& listing) {
    constexpr size_t markColumn = 23;
    std::vector<std::string> expanded;
    std::istringstream stream(listing);
    for (std::string line; std::getline(stream, line);) {
        if (line.size() > markColumn && line[markColumn] == '>') expanded.push_back(line.substr(markColumn + 1));
    }
    return expanded;
}

/// Time limits are for the optimised program; the sanitizers slow it down many times.
#ifdef TOLVA_SANITIZED
inline constexpr double slowdown = 20.0;
#else
inline constexpr double slowdown = 1.0;
#endif

/// The bytes of a file, or nothing when it cannot be opened.
inline std::optional<std::string> read_file(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return std::nullopt;
    std::ostringstream contents;
    contents << stream.rdbuf();
    return contents.str();
}

/// The lines of a text, without their line ends.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

}  // namespace tolva::testing
