#pragma once
// A program assembled in memory through the library and run on a chip and a
// board: the fixture of the simulator's tests.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "isa/chips.h"
#include "platform/memory_platform.h"
#include "sim/board.h"
#include "sim/machine.h"
#include "tolva/assembler.h"

namespace tolva::sim::testing {

inline const isa::Chip& chip_named(const std::string& name) {
    const isa::Chip* chip = isa::find_chip(name);
    if (chip == nullptr) throw std::runtime_error("no chip " + name);
    return *chip;
}

/// The program `name` of the platform assembled in memory for the chip; throws with the
/// messages when it does not assemble.
inline AssemblyResult assemble_on(const isa::Chip& chip, MemoryPlatform& platform, const std::string& name) {
    AssemblerOptions options = options_for_source(name, platform);
    options.writesNothing = true;
    options.cpuName = std::string(chip.name);
    options.instructionSet = chip.instructionSet;
    options.memorySize = chip.addressSpace;
    AssemblyResult result = assemble(options, platform);
    if (result.exitStatus != 0) {
        std::string messages;
        for (const Diagnostic& diagnostic : result.diagnostics) messages += diagnostic.text + "\n";
        throw std::runtime_error(name + " does not assemble:\n" + messages);
    }
    return result;
}

inline AssemblyResult assemble_for(const isa::Chip& chip, const std::string& source) {
    MemoryPlatform platform;
    platform.add_file("prog.a48", source);
    return assemble_on(chip, platform, "prog.a48");
}

/// `count` nops, one a line: a delay of as many machine cycles.
inline std::string nops(int count) {
    std::string text;
    for (int each = 0; each < count; ++each) text += "        nop\n";
    return text;
}

/// Every step of a run, with the registers after it.
class StepRecorder final : public StepObserver {
  public:
    struct Record {
        Step step;
        Registers after;
    };
    void executed(const Step& step, const Registers& after) override { records.push_back({step, after}); }
    std::vector<Record> records;
};

struct Simulation {
    Simulation(const std::string& chipName, const std::string& source, const BoardDescription& description = {})
        : chip(chip_named(chipName)),
          assembly(assemble_for(chip, source)),
          board(description),
          machine(chip, assembly.memory, board) {}

    uint16_t label(const std::string& name) const {
        for (const SymbolRecord& symbol : assembly.symbols) {
            if (symbol.name == name) return static_cast<uint16_t>(symbol.value);
        }
        throw std::runtime_error("no label " + name);
    }

    /// Runs to the label (with a generous limit) and expects to get there.
    RunResult run_to(const std::string& name, StepObserver* observer = nullptr) {
        const RunResult result = machine.run(RunLimits{1'000'000, label(name)}, observer);
        EXPECT_EQ(result.reason, StopReason::reachedUntil) << "did not reach " << name;
        return result;
    }

    RunResult run_for(uint64_t cycles, StepObserver* observer = nullptr) {
        return machine.run(RunLimits{cycles, std::nullopt}, observer);
    }

    const Registers& regs() const { return machine.registers(); }

    const isa::Chip& chip;
    AssemblyResult assembly;
    Board board;
    Machine machine;
};

}  // namespace tolva::sim::testing
