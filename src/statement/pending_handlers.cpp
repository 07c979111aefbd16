// Handlers whose subsystems are not built yet, and the one handler that needs
// no subsystem.
//
// Each placeholder accepts its statement and emits nothing, so that sources
// using the statement assemble through the statement loop meanwhile. Each
// definition moves to its subsystem when that subsystem is built.

#include "statement/handlers.h"

namespace tolva {

// ---------------------------------------------------------------------------
// Handlers in force: complete definitions that stay here.
// ---------------------------------------------------------------------------

/// `endm` and `local` reach the statement loop only outside a macro definition (inside one, the
/// definition reader takes them), where they are refused: the argument is the error to report,
/// "Endm, exitm or local used outside macro".
ErrorCode dir_outside_macro(Assembly&, uint16_t argument) { return static_cast<ErrorCode>(argument); }

// ---------------------------------------------------------------------------
// Placeholders: accept the statement, emit nothing.
// ---------------------------------------------------------------------------


// Structs.
ErrorCode dir_struct(Assembly&, uint16_t) { return ErrorCode::ok; }

}  // namespace tolva
