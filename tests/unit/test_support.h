#pragma once
// Shared helpers for tests that run parts of an assembly in memory.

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
};

}  // namespace tolva::testing
