#include "codegen/chip_hint.h"

namespace tolva {

std::string chip_hint(std::string_view subject, std::string_view noun, InstructionSet set) {
    const std::string_view chips = set == InstructionSet::upi
                                       ? "a UPI-41/42 %: --cpu=8042 or 'cpu 8042'"
                                       : "an 8048/8049/8050 %: --cpu=8048 or 'cpu 8048'";
    const size_t nounAt = chips.find('%');
    return std::string(subject) + " is " + std::string(chips.substr(0, nounAt)) + std::string(noun) +
           std::string(chips.substr(nounAt + 1));
}

}  // namespace tolva
