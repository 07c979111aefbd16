/*
 * Formats a finished CycleProfile as text: a table of routines with the deepest stack level
 * beneath it, and a separate warning when the stack filled up or wrapped. Both outputs share one
 * helper that describes how the deepest level was reached. The profile is only read, so the two
 * can be written in either order.
 */
#include "run_reports/profile_report.h"

#include <algorithm>
#include <iomanip>
#include <ostream>

#include "isa/decoder.h"

namespace tolva {

namespace {

constexpr unsigned stackLevels = 8;

std::string chain_text(const CycleProfile& profile) {
    std::string text;
    // Routines main and scan in a test named t give: main -> scan, in "t". Without routines the
    // text starts at the word in.
    for (const std::string& routine : profile.deepest_chain()) text += (text.empty() ? "" : " -> ") + routine;
    if (!profile.deepest_run().empty()) text += (text.empty() ? "in \"" : ", in \"") + profile.deepest_run() + "\"";
    return text;
}

}  // namespace

void write_profile(std::ostream& out, const std::string& title, const CycleProfile& profile) {
    const std::vector<RoutineProfile> routines = profile.routines_by_cycles();
    // Starting from the heading's width keeps the column aligned when the routine names are all
    // shorter.
    size_t nameWidth = std::string("routine").size();
    for (const RoutineProfile& routine : routines) nameWidth = std::max(nameWidth, routine.name.size());
    out << "profile of " << title << "\n";
    out << std::left << std::setw(static_cast<int>(nameWidth)) << "routine" << "  address   calls    cycles  worst pass\n";
    for (const RoutineProfile& routine : routines) {
        // setw holds for one item but left and right persist, so each row has to switch back to
        // left for its name.
        out << std::left << std::setw(static_cast<int>(nameWidth)) << routine.name << "  " << std::setw(7)
            << isa::hex_address(routine.address) << std::right << std::setw(8) << routine.calls << std::setw(10)
            << routine.cycles << std::setw(12) << routine.worstPass << "\n";
    }
    out << "deepest stack level: " << profile.deepest_level();
    const std::string chain = chain_text(profile);
    // A plain run that never left level 0 has neither chain nor run name, and gets no parentheses.
    if (!chain.empty()) out << " (" << chain << ")";
    out << "\n";
}

void warn_of_deep_stack(std::ostream& standardError, const CycleProfile& profile) {
    const unsigned level = profile.deepest_level();
    if (level < stackLevels) return;
    standardError << "tolva-sim: warning: the stack reached level " << level << " (" << chain_text(profile) << "): "
                  << (level == stackLevels ? "it is full, one more call or interrupt overwrites the oldest return address"
                                           : "past level 8 it wraps and overwrites the oldest return addresses")
                  << "\n";
}

}  // namespace tolva
