#pragma once
// The chips that "--cpu" names, each with its instruction set and its
// program memory size, which is the memory size until a `memsize`.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "tolva/instruction_set.h"

namespace tolva {

struct CpuModel {
    std::string_view name;
    InstructionSet instructionSet;
    uint16_t memorySize;
};

inline constexpr auto cpuModels = std::to_array<CpuModel>({
    {"8048", InstructionSet::mcs48, mcs48MemorySize},
    {"8035", InstructionSet::mcs48, mcs48MemorySize},
    {"8039", InstructionSet::mcs48, mcs48MemorySize},
    {"8040", InstructionSet::mcs48, mcs48MemorySize},
    {"8049", InstructionSet::mcs48, mcs48MemorySize},
    {"8050", InstructionSet::mcs48, mcs48MemorySize},
    {"8041", InstructionSet::upi, 1024},  // UPI-41
    {"8741", InstructionSet::upi, 1024},
    {"8042", InstructionSet::upi, 2048},  // UPI-42
    {"8742", InstructionSet::upi, 2048},
});

/// The chip of that name, or null.
constexpr const CpuModel* find_cpu_model(std::string_view name) {
    const auto* model = std::find_if(cpuModels.begin(), cpuModels.end(),
                                     [name](const CpuModel& candidate) { return candidate.name == name; });
    return model == cpuModels.end() ? nullptr : model;
}

}  // namespace tolva
