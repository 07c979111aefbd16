#pragma once
// The adapters that bind a handler taking a narrow context to the mnemonic
// table's handler shape, which takes the whole run: one adapter per context kind.

#include <cstdint>

#include "assembly.h"
#include "error_code.h"
#include "macro/macro_context.h"

namespace tolva {

/// A macro or conditional directive, run on the run's macro context.
template <ErrorCode (*F)(MacroContext&, uint16_t)>
ErrorCode bound(Assembly& as, uint16_t argument) {
    return F(as.macroContext, argument);
}

}  // namespace tolva
