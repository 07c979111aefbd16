/*
 * Runs the stages in their fixed order: the reader decides what decodes, the flow what is reached,
 * the plan how lines and names fall, and the writer makes the text.
 */
#include "disassembler/disassembler.h"

#include "disassembler/disassembly.h"
#include "disassembler/flow.h"
#include "disassembler/source_writer.h"

namespace tolva {

std::string disassemble(const DisassemblyInput& input) {
    const bool needsFullMemory = input.image.end > input.chip.addressSpace;
    // This size also bounds the targets that CodeReader accepts.
    const uint32_t memorySize = needsFullMemory ? imageAddressSpace : input.chip.addressSpace;
    const CodeReader code(input.image, input.chip, memorySize);
    const ReachedCode reached = follow_flow(code, input.entries);
    const Disassembly plan = plan_disassembly(input.image, code, reached, input.debugNames);
    return write_source(input.image, plan, {input.imageName, input.chip.name, needsFullMemory});
}

}  // namespace tolva
