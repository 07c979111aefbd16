/*
 * Turns the reached addresses into a plan for the source writer. Instructions are placed first,
 * because their targets, together with the debug names, decide where data lines must be cut. Only
 * when the lines exist can each name be sorted into a label or an equate.
 */
#include "disassembler/disassembly.h"

#include <cstdio>
#include <set>

namespace tolva {

namespace {

// Walks the addresses upwards, so of two overlapping instructions the lower one wins. A two-byte
// instruction at 0x10 sets `coveredUntil` to 0x12, and one reached at 0x11 is dropped.
std::map<uint32_t, isa::DecodedInstruction> place_instructions(const Image& image, const CodeReader& code,
                                                               const ReachedCode& reached) {
    std::map<uint32_t, isa::DecodedInstruction> instructions;
    uint32_t coveredUntil = 0;
    for (uint32_t address = 0; address < image.end; ++address) {
        if (address < coveredUntil || !reached[address]) continue;
        auto instruction = code.instruction_at(address, *reached[address]);
        if (!instruction) continue;
        coveredUntil = address + instruction->length;
        instructions.emplace(address, *instruction);
    }
    return instructions;
}

// Addresses absent from the image get no line. A name ends a data line so that it can label the
// next one, but it never splits an instruction.
std::vector<PlannedLine> cut_lines(const Image& image, const std::map<uint32_t, isa::DecodedInstruction>& instructions,
                                   const std::set<uint32_t>& named) {
    std::vector<PlannedLine> lines;
    uint32_t address = 0;
    while (address < image.end) {
        if (!image.has(address)) {
            ++address;
            continue;
        }
        if (const auto found = instructions.find(address); found != instructions.end()) {
            lines.push_back({address, found->second.length, found->second});
            address += found->second.length;
            continue;
        }
        PlannedLine data{address, 0, std::nullopt};
        // The first byte is taken untested, so a line that starts at a named address still
        // advances. Twenty data bytes from 0x100 with a name at 0x105 give lines of 5, 8 and 7
        // bytes.
        do {
            ++data.length;
            ++address;
        } while (data.length < dataBytesPerLine && image.has(address) && !instructions.contains(address) &&
                 !named.contains(address));
        lines.push_back(data);
    }
    return lines;
}

std::string generated_name(uint32_t address) {
    char text[8];
    std::snprintf(text, sizeof text, "L%04x", static_cast<unsigned>(address));
    return text;
}

}  // namespace

Disassembly plan_disassembly(const Image& image, const CodeReader& code, const ReachedCode& reached,
                             const std::map<uint16_t, std::string>& debugNames) {
    const auto instructions = place_instructions(image, code, reached);
    std::set<uint32_t> named;
    for (const auto& [address, instruction] : instructions) {
        if (instruction.target) named.insert(*instruction.target);
    }
    for (const auto& [address, name] : debugNames) named.insert(address);

    Disassembly plan;
    plan.lines = cut_lines(image, instructions, named);
    std::set<uint32_t> lineStarts;
    for (const PlannedLine& line : plan.lines) lineStarts.insert(line.address);
    std::set<std::string> taken;
    // All debug names are reserved before any name is generated, including those of higher
    // addresses. If the debug file uses L0010 for another address, the generated name for 0x10
    // becomes L0010_.
    for (const auto& [address, name] : debugNames) taken.insert(name);
    for (const uint32_t address : named) {
        std::string name;
        if (const auto found = debugNames.find(static_cast<uint16_t>(address)); found != debugNames.end()) {
            name = found->second;
        } else {
            name = generated_name(address);
            while (taken.contains(name)) name += '_';
            taken.insert(name);
        }
        (lineStarts.contains(address) ? plan.labels : plan.equates).emplace(address, name);
    }
    return plan;
}

}  // namespace tolva
