#include "codegen/chip_hint.h"

#include <algorithm>

#include "chip_state.h"
#include "isa/chips.h"

namespace tolva {

std::string chip_hint(std::string_view subject, std::string_view noun, InstructionSet set) {
    const std::string_view chips = set == InstructionSet::upi
                                       ? "a UPI-41/42 %: --cpu=8042 or 'cpu 8042'"
                                       : "an 8048/8049/8050 %: --cpu=8048 or 'cpu 8048'";
    const size_t nounAt = chips.find('%');
    return std::string(subject) + " is " + std::string(chips.substr(0, nounAt)) + std::string(noun) +
           std::string(chips.substr(nounAt + 1));
}

namespace {

/// The first chip of the table whose instruction set is one of `sets`, or null.
const isa::Chip* first_chip_of(isa::InstructionSetMask sets) {
    const auto chips = isa::chips();
    const auto found = std::ranges::find_if(
        chips, [sets](const isa::Chip& chip) { return (sets & isa::mask_of(chip.instructionSet)) != 0; });
    return found == chips.end() ? nullptr : &*found;
}

/// The chip in force as the programmer named it; without a name, the first chip of its set.
std::string_view name_in_force(const ChipState& chip) {
    if (!chip.name.empty()) return chip.name;
    const isa::Chip* first = first_chip_of(isa::mask_of(chip.instructionSet));
    return first != nullptr ? first->name : std::string_view("8048");
}

}  // namespace

std::string lacking_hint(std::string_view subject, const ChipState& chip, isa::InstructionSetMask owners) {
    std::string hint = std::string(subject) + " is not an instruction of the " + std::string(name_in_force(chip));
    if (const isa::Chip* owner = first_chip_of(owners)) {
        const std::string name(owner->name);
        hint += "; the " + name + " has it: --cpu=" + name + " or 'cpu " + name + "'";
    }
    return hint;
}

}  // namespace tolva
