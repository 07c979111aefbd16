#pragma once
// The values of the statement being assembled, reset before every statement.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tolva/error_code.h"

namespace tolva {

struct StatementState {
    /// The listing shows at most this many bytes of a statement.
    static constexpr size_t keptBytes = 8;

    /// The label's text in the line buffer, which keeps the line for the whole
    /// statement; a handler that reads further lines (`macro`) copies it first.
    std::string_view labelName;
    /// The value a value line shows; kept from statement to statement.
    int32_t labelValue = 0;
    /// Segment in bits 4 and up; the kind of the labelled item in the low bits
    /// (1 byte, 2 word, 4 long data, 5 machine code).
    uint16_t labelAttribute = 0;
    // The fields from here on start every statement at zero; lying together,
    // they are cleared with few stores.
    uint16_t bytesEmitted = 0;
    uint16_t cycles = 0;
    /// An error the emitter noticed (24 or 25), reported once after the handler.
    ErrorCode deferredError = ErrorCode::ok;
    /// The handler dealt with the label itself (equ, set, end with an address):
    /// the loop does not define it.
    bool labelTaken = false;
    /// The line shows `labelValue` instead of an address and bytes (equ, set,
    /// org, end with an address).
    bool valueLine = false;
    /// The statement is a conditional directive: unknown names count as 0.
    bool conditionalStatement = false;
    /// The line came from a macro expansion.
    bool fromMacro = false;
    /// The statement is a machine instruction, which the chip runs (data is not run).
    bool machineInstruction = false;
    /// Its last instruction is a jmp, jmpp, ret or retr: the chip does not run on behind it.
    bool transfersControl = false;
    /// The first bytes of the statement as memory holds them when it ends;
    /// of these, the first `bytesEmitted` are set.
    std::array<uint8_t, keptBytes> firstBytes{};

    void reset(uint8_t currentSegment) {
        labelName = {};
        labelAttribute = static_cast<uint16_t>(currentSegment << 4);
        bytesEmitted = 0;
        cycles = 0;
        deferredError = ErrorCode::ok;
        labelTaken = false;
        valueLine = false;
        conditionalStatement = false;
        fromMacro = false;
        machineInstruction = false;
        transfersControl = false;
    }
};

}  // namespace tolva
