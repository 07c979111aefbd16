#pragma once
// Shared helpers for tests: runs of an assembly in memory, files, and time limits.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "assembly.h"
#include "driver/run.h"
#include "platform/console.h"
#include "platform/memory_platform.h"

namespace tolva::testing {

/// A context on an in-memory platform with default options.
struct MemoryRun {
    MemoryPlatform platform;
    std::unique_ptr<Assembly> as = std::make_unique<Assembly>(platform, host_console(platform));

    Assembly& assembly() { return *as; }
    /// The current line without its terminating 0.
    std::string line() const { return std::string(as->input.lineBuffer.data()); }
    /// The symbol of that name, or null when the table has none.
    const Symbol* symbol(const std::string& name) { return as->symbols.find_symbol(name).node; }
};

/// Runs the program on prog.a48, which the caller has added, with `options`
/// before the name and no object file; returns the exit status.
inline int run_on_program(MemoryRun& run, std::vector<std::string> options) {
    options.push_back("-onul");
    options.push_back("prog.a48");
    return tolva::run(run.assembly(), options);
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
