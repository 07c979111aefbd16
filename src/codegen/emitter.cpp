#include "codegen/emitter.h"

#include "codegen/location.h"
#include "codegen/memory_image.h"
#include "codegen/segments.h"
#include "driver/pass_state.h"
#include "statement/statement_state.h"

namespace tolva {

ErrorCode Emitter::emit_byte(uint32_t value) {
    auto address = static_cast<uint16_t>(location.locationCounter + statement.bytesEmitted);
    if (location.currentSegment != segment::bss) {
        if (pass.passIndex == 0 && image.used(address)) statement.deferredError = ErrorCode::overwriting;
        image.store_byte(address, value);
        // A count that wrapped comes back to the first addresses: the later byte is the one memory holds.
        if (statement.bytesEmitted < StatementState::keptBytes) {
            statement.firstBytes[statement.bytesEmitted] = static_cast<uint8_t>(value);
        }
    }
    ++statement.bytesEmitted;
    if (location.memoryLimit != 0 && location.locationCounter >= location.memoryLimit) {
        statement.deferredError = ErrorCode::outsideMemory;
    }
    return statement.deferredError;
}

void Emitter::skip_bytes(uint16_t count) {
    for (uint16_t i = statement.bytesEmitted; i < StatementState::keptBytes && i - statement.bytesEmitted < count; ++i) {
        statement.firstBytes[i] = image.byte_at(static_cast<uint16_t>(location.locationCounter + i));
    }
    statement.bytesEmitted = static_cast<uint16_t>(statement.bytesEmitted + count);
}

ErrorCode Emitter::emit_word(uint32_t value) {
    emit_byte(value >> 8);
    return emit_byte(value);
}

ErrorCode Emitter::emit_long(uint32_t value) {
    emit_word(value >> 16);
    return emit_word(value);
}

ErrorCode Emitter::deferred_error() const { return statement.deferredError; }

}  // namespace tolva
