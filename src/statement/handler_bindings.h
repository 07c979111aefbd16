#pragma once
// The adapters that bind the handlers to the mnemonic table: a handler takes
// the narrow context of its kind, a row takes the whole run. One adapter per
// context kind; a row names its handler as bound<handler>.

#include <cstdint>

#include "assembly.h"
#include "macro/macro_context.h"
#include "tolva/error_code.h"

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

/// A macro or conditional directive, run on the run's macro context.
template <ErrorCode (*Handle)(MacroContext&, uint16_t)>
ErrorCode bound(Assembly& as, uint16_t argument) {
    return Handle(as.macroContext, argument);
}

/// A listing or report directive, run on the run's listing context.
template <ErrorCode (*Handle)(ListingContext&, uint16_t)>
ErrorCode bound(Assembly& as, uint16_t argument) {
    return Handle(as.listingContext, argument);
}

}  // namespace tolva
