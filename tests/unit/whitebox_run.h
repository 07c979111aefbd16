#pragma once
// The whole run context on an in-memory platform, for the lexer's tests,
// which drive it from the inside: the token states it leaves show in no
// output as such.

#include <memory>
#include <string>

#include "assembly.h"
#include "platform/memory_platform.h"

namespace tolva::testing {

/// A context on an in-memory platform with default options.
struct MemoryRun {
    MemoryPlatform platform;
    std::unique_ptr<Assembly> as = std::make_unique<Assembly>(platform);

    Assembly& assembly() { return *as; }
    /// The current line without its terminating 0.
    std::string line() const { return std::string(as->input.lineBuffer.data()); }
    /// The symbol of that name, or null when the table has none.
    const Symbol* symbol(const std::string& name) { return as->symbols.find_symbol(name).node; }
};

}  // namespace tolva::testing
