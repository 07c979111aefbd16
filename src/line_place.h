#pragma once
// A line as the diagnostics show it, kept to report about the line once the
// input has gone on.

#include <string>

#include "tolva/source_span.h"

namespace tolva {

struct LinePlace {
    std::string echo;      ///< the classic form's first line: the line's number and text; empty for none
    std::string position;  ///< the classic form's "file",line, with the macro in parentheses
    SourcePosition where;  ///< the GNU form's position
};

}  // namespace tolva
