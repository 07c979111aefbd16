#pragma once
// The text of --profile: per program, a table of the routines that ran,
// the most machine cycles first, and the deepest stack level with its chain:
//   profile of prog.a48
//   routine  address  calls  cycles  worst pass
//   delay    0010h        6     120          22
//   main     0000h        0      14         150
//   deepest stack level: 2 (main -> scan -> delay)
// and the warning on standard error when a run reached level 8, the last
// the chip's stack holds.

#include <iosfwd>
#include <string>

#include "run_reports/cycle_profile.h"

namespace tolva {

void write_profile(std::ostream& out, const std::string& title, const CycleProfile& profile);

/// The warning for a profile whose runs reached level 8 or deeper; nothing otherwise.
void warn_of_deep_stack(std::ostream& standardError, const CycleProfile& profile);

}  // namespace tolva
