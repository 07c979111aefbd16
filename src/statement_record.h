#pragma once
// What an assembled statement leaves for the outputs: the listing shows it,
// the debug file maps its code address to its source line. The statement loop
// makes it (statement/statement_delivery.h).

#include <cstdint>

namespace tolva {

struct StatementRecord {
    /// Where the statement's first byte lies: the location counter after the
    /// statement's own moves of it (org, code, data, bss).
    uint16_t address = 0;
    /// The bytes the statement emitted, counted in 16 bits like the addresses.
    uint16_t byteCount = 0;
    /// The first of them: `byteCount` bytes, at most `StatementState::keptBytes`.
    const uint8_t* bytes = nullptr;
    uint16_t cycles = 0;
    uint8_t segment = 0;
    /// The statement has a label: its line shows the address even without bytes.
    bool labelled = false;
    /// The line shows a value (equ, set, org, ...) instead of an address and bytes.
    bool valueLine = false;
    int32_t value = 0;
    bool fromMacro = false;
    /// The line as read, a C string in the line buffer, which the listing may cut.
    char* text = nullptr;
    /// Where the line came from; false when no input level is open.
    bool fromSource = false;
    int16_t fileNumber = 0;
    uint32_t line = 0;
};

}  // namespace tolva
