#pragma once
// The memory bank the chip is taken to have selected at each statement, and
// how the code before the statement ended, for the checks of the program
// counter's bank bit (codegen/memory_banks.h).

#include <cstdint>

namespace tolva {

/// The bank a `sel mb0` or `sel mb1` selects, or none.
enum class BankSelection : uint8_t { none, bank0, bank1 };

struct BankState {
    /// The bank the last label, `org` or selection left in force.
    uint8_t assumedBank = 0;
    /// A selection in the statement being assembled, written or inserted; it
    /// takes effect after the statement's label.
    BankSelection statementSelection = BankSelection::none;
    /// Where the last instruction of the code segment ended, and whether the
    /// chip runs on from there into the next address.
    uint16_t codeEnd = 0;
    bool runsOn = false;

    /// Every pass starts at address 0 of the code segment, in bank 0.
    void begin_pass() {
        assumedBank = 0;
        statementSelection = BankSelection::none;
        codeEnd = 0;
        runsOn = false;
    }
};

}  // namespace tolva
