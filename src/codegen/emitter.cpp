#include "codegen/emitter.h"

#include "codegen/location.h"
#include "codegen/memory_image.h"
#include "codegen/segments.h"
#include "pass_state.h"
#include "statement_state.h"

namespace tolva {

ErrorCode Emitter::emit_byte(uint32_t value) {
    // Taken into locals: a store into the image could alias the members, which would then be loaded again.
    StatementState& current = statement;
    const Location& at = location;
    // Not wrapped: a statement that runs past the end of a limited memory is outside it from there on.
    const uint32_t unwrapped = uint32_t{at.locationCounter} + current.bytesEmitted;
    const auto address = static_cast<uint16_t>(unwrapped);
    if (at.currentSegment != segment::bss) {
        MemoryImage& memory = image;
        if (pass.passIndex == 0 && memory.used(address)) current.deferredError = ErrorCode::overwriting;
        memory.store_byte(address, value);
        // A count that wrapped comes back to the first addresses: the later byte is the one memory holds.
        if (current.bytesEmitted < StatementState::keptBytes) {
            current.firstBytes[current.bytesEmitted] = static_cast<uint8_t>(value);
        }
    }
    ++current.bytesEmitted;
    if (at.memoryLimit != 0 && unwrapped >= at.memoryLimit) current.deferredError = ErrorCode::outsideMemory;
    return current.deferredError;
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
