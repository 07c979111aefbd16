/*
 * Explores the program with an explicit stack of pending steps, each an address and the bank
 * selected on arrival. A step is decoded through CodeReader, recorded, and replaced by its
 * successors. The walk ends because each pair of address and bank is followed at most once.
 */
#include "disassembler/flow.h"

#include <utility>

#include "isa/instruction_rows.h"

namespace tolva {

namespace {

struct PathStep {
    uint32_t address;
    isa::MemoryBank bank;
};

/// The bank an instruction leaves selected: `sel mb0` and `sel mb1` change it.
isa::MemoryBank bank_after(const isa::DecodedInstruction& instruction, isa::MemoryBank bank) {
    if (instruction.row == isa::row_named("sel", "mb0")) return isa::MemoryBank::mb0;
    if (instruction.row == isa::row_named("sel", "mb1")) return isa::MemoryBank::mb1;
    return bank;
}

/// Where the instruction at `step` goes next.
void push_successors(const isa::DecodedInstruction& instruction, const PathStep& step,
                     std::vector<PathStep>& pending) {
    // Only the following instruction gets the changed bank; a target gets the bank held on
    // arrival. After a call the path goes on with the caller's bank, whatever the called code
    // selects.
    const PathStep next{address_after(step.address, instruction.length), bank_after(instruction, step.bank)};
    switch (instruction.flow) {
    case isa::ControlFlow::fallsThrough:
        pending.push_back(next);
        break;
    case isa::ControlFlow::calls:
    case isa::ControlFlow::branches:
        pending.push_back(next);
        // The target is read unchecked, so the decoder must supply one for every call, branch and
        // jump.
        pending.push_back({*instruction.target, step.bank});
        break;
    case isa::ControlFlow::jumps:
        pending.push_back({*instruction.target, step.bank});
        break;
    case isa::ControlFlow::returns:
    case isa::ControlFlow::jumpsIndirect:
    case isa::ControlFlow::stops:
        break;
    }
}

}  // namespace

ReachedCode follow_flow(const CodeReader& code, std::span<const uint32_t> entries) {
    ReachedCode reached(imageAddressSpace);
    // Each address is followed once per bank: the bank changes where the
    // jmp and call after it go.
    std::vector<uint8_t> visitedBanks(imageAddressSpace, 0);
    std::vector<PathStep> pending;
    for (const uint32_t entry : entries) pending.push_back({entry, isa::MemoryBank::mb0});
    while (!pending.empty()) {
        PathStep step = pending.back();
        pending.pop_back();
        // Without banks every step is folded to mb0, so no address is followed twice.
        if (!code.has_memory_banks()) step.bank = isa::MemoryBank::mb0;
        if (step.address >= imageAddressSpace) continue;
        const auto bankBit = static_cast<uint8_t>(1U << static_cast<unsigned>(step.bank));
        if ((visitedBanks[step.address] & bankBit) != 0) continue;
        // Marked before decoding, so bytes that do not decode are not tried again in this bank.
        visitedBanks[step.address] |= bankBit;
        const auto instruction = code.instruction_at(step.address, step.bank);
        if (!instruction) continue;
        // The first bank to arrive is kept for the listing, yet a later visit in the other bank
        // still follows its own successors.
        if (!reached[step.address]) reached[step.address] = step.bank;
        push_successors(*instruction, step, pending);
    }
    return reached;
}

}  // namespace tolva
