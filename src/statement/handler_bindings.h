#pragma once
// The adapters that bind the handlers to the mnemonic table: a handler takes
// the narrow context of its kind, a row takes the whole run. One adapter per
// context kind; a row names its handler as bound<handler>.

#include <cstdint>

#include "assembly.h"
#include "error_code.h"

namespace tolva {

template <ErrorCode (*Encode)(EncoderContext&, uint16_t)>
ErrorCode bound(Assembly& as, uint16_t argument) {
    return Encode(as.encoderContext, argument);
}

template <ErrorCode (*Handle)(DataDirectiveContext&, uint16_t)>
ErrorCode bound(Assembly& as, uint16_t argument) {
    return Handle(as.dataDirectiveContext, argument);
}

template <ErrorCode (*Handle)(StructContext&, uint16_t)>
ErrorCode bound(Assembly& as, uint16_t argument) {
    return Handle(as.structContext, argument);
}

}  // namespace tolva
