#pragma once
// Pass 1 again, silently, until the names used before their definition settle.

#include <cstddef>

#include "codegen/location.h"

namespace tolva {

struct Assembly;

/// What the first run of pass 1 started from.
struct PassOneStart {
    /// The symbols entered before it (the "-D" names and the processor's) are never carried over.
    size_t predefinedSymbols;
    Location location;
};

/// After the first run of pass 1. When that run had no errors but guessed a
/// value or a jump's form for a name met before its definition, and a guess
/// is wrong now that the name is known, pass 1 runs again with the values the
/// run before found, until no label or constant changes (at most 10 runs in
/// all). Pass 2 then starts from the settled run, and its diagnostics are
/// shown. When no label or constant differs from the first run, or the runs
/// do not settle (which is then said in one line), everything is put back as
/// the first run left it.
void settle_forward_references(Assembly& as, const PassOneStart& start);

}  // namespace tolva
