#pragma once
// Making the record of the statement just assembled and handing it to the
// listing and the debug file.

#include "statement_record.h"

namespace tolva {

struct Assembly;

/// Lists the statement just assembled, or the line of a macro definition just
/// read, when the line is to be listed.
void list_current_statement(Assembly& as);

/// Hands the record of the statement just assembled to the debug file and the
/// listing, when either of them takes it.
void deliver_statement(Assembly& as);

}  // namespace tolva
