#include "codegen/emitter.h"

#include "assembly.h"

namespace tolva {

ErrorCode emit_byte(Assembly& as, uint32_t value) {
    StatementState& statement = as.statement;
    auto address = static_cast<uint16_t>(as.location.locationCounter + statement.bytesEmitted);
    if (as.location.currentSegment != segment::bss) {
        if (as.pass.passIndex == 0 && as.image.used(address)) statement.deferredError = ErrorCode::overwriting;
        as.image.store_byte(address, value);
        // A count that wrapped comes back to the first addresses: the later byte is the one memory holds.
        if (statement.bytesEmitted < StatementState::keptBytes) {
            statement.firstBytes[statement.bytesEmitted] = static_cast<uint8_t>(value);
        }
    }
    ++statement.bytesEmitted;
    if (as.location.memoryLimit != 0 && as.location.locationCounter >= as.location.memoryLimit) {
        statement.deferredError = ErrorCode::outsideMemory;
    }
    return statement.deferredError;
}

void skip_bytes(Assembly& as, uint16_t count) {
    StatementState& statement = as.statement;
    for (uint16_t i = statement.bytesEmitted; i < StatementState::keptBytes && i - statement.bytesEmitted < count; ++i) {
        statement.firstBytes[i] = as.image.byte_at(static_cast<uint16_t>(as.location.locationCounter + i));
    }
    statement.bytesEmitted = static_cast<uint16_t>(statement.bytesEmitted + count);
}

ErrorCode emit_word(Assembly& as, uint32_t value) {
    emit_byte(as, value >> 8);
    return emit_byte(as, value);
}

ErrorCode emit_long(Assembly& as, uint32_t value) {
    emit_word(as, value >> 16);
    return emit_word(as, value);
}

}  // namespace tolva
