// The chips of the family: their memories and features as Intel's MCS-48
// and UPI-41/42 user's manuals give them.

#include "isa/chips.h"

#include <algorithm>
#include <optional>

#include "symbols/name_compare.h"

namespace tolva::isa {
namespace {

constexpr FeatureMask mcs48Features =
    bit(Feature::bus) | bit(Feature::externalDataMemory) | bit(Feature::expander) | bit(Feature::registerBanks) |
    bit(Feature::userFlags) | bit(Feature::t0ClockOutput) | bit(Feature::conditionalBitJumps) |
    bit(Feature::accumulatorPsw) | bit(Feature::interrupts) | bit(Feature::memoryBanks) |
    bit(Feature::interruptInput) | bit(Feature::t0Input);
// Built on the mask above, so a feature added there reaches the CMOS chips too; the 8022 mask
// extends the 8021 mask in the same way.
constexpr FeatureMask cmosFeatures = mcs48Features | bit(Feature::cmosIdle);
constexpr FeatureMask upiFeatures = bit(Feature::expander) | bit(Feature::registerBanks) | bit(Feature::userFlags) |
                                    bit(Feature::conditionalBitJumps) | bit(Feature::accumulatorPsw) |
                                    bit(Feature::interrupts) | bit(Feature::upiDataBus) | bit(Feature::t0Input);
constexpr FeatureMask i8021Features = bit(Feature::port0);
constexpr FeatureMask i8022Features = i8021Features | bit(Feature::t0Input) | bit(Feature::interrupts) |
                                      bit(Feature::interruptInput) | bit(Feature::analogToDigital);

// A chip and its twins share one row, and so the same features and instruction set. Lookup takes
// the first row that matches, so a name should stand in one row only. The array's size follows
// from the rows.
constexpr auto chipRows = std::to_array<Chip>({
    {"8048", {"8748", "8035"}, 1024, 4096, 64, mcs48Features, InstructionSet::mcs48},
    {"8049", {"8749", "8039"}, 2048, 4096, 128, mcs48Features, InstructionSet::mcs48},
    {"8050", {"8040", ""}, 4096, 4096, 256, mcs48Features, InstructionSet::mcs48},
    {"8041", {"8741", ""}, 1024, 1024, 64, upiFeatures, InstructionSet::upi},
    {"8042", {"8742", "8242"}, 2048, 2048, 128, upiFeatures, InstructionSet::upi},
    {"8021", {"", ""}, 1024, 1024, 64, i8021Features, InstructionSet::i8021},
    {"8022", {"", ""}, 2048, 2048, 64, i8022Features, InstructionSet::i8022},
    {"80C48", {"", ""}, 1024, 4096, 64, cmosFeatures, InstructionSet::cmos},
    {"80C49", {"80C39", ""}, 2048, 4096, 128, cmosFeatures, InstructionSet::cmos},
    {"80C50", {"", ""}, 4096, 4096, 256, cmosFeatures, InstructionSet::cmos},
});

/// The chip's own spelling of `name` if it names the chip or a twin.
std::optional<std::string_view> name_matching(const Chip& chip, std::string_view name) {
    // The result is the table's text, not the caller's, so it does not depend on how long the
    // argument lives. Empty twin slots are passed over and cannot match.
    for (const std::string_view own : {chip.name, chip.twins[0], chip.twins[1]}) {
        if (!own.empty() && names_equal(own, name, true)) return own;
    }
    return std::nullopt;
}

bool is_named(const Chip& chip, std::string_view name) { return name_matching(chip, name).has_value(); }

}  // namespace

// The span and the pointers from find_chip refer to the constant table itself, so they stay valid
// for the whole run and chips can be told apart by address.
std::span<const Chip> chips() { return chipRows; }

// A twin's name leads to the row it shares: "8039" finds the 8049 row, and spelling_of then gives
// "8039" back for it. An unknown name gives a null pointer.
const Chip* find_chip(std::string_view name) {
    const auto found = std::ranges::find_if(chipRows, [name](const Chip& chip) { return is_named(chip, name); });
    return found == chipRows.end() ? nullptr : &*found;
}

std::string_view spelling_of(const Chip& chip, std::string_view name) {
    // A name that belongs to neither the chip nor a twin falls back to the chip's main name.
    return name_matching(chip, name).value_or(chip.name);
}

// Decided by the row's instruction sets alone; the chip's feature mask is not consulted.
bool chip_has(const Chip& chip, const InstructionRow& row) { return has_set(row, chip.instructionSet); }

}  // namespace tolva::isa
