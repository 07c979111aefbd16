#include "codegen/range_error.h"

#include <string>

#include "assembly.h"

namespace tolva {

ErrorCode out_of_range(Assembly& as, int32_t value, int32_t lowest, int32_t highest) {
    if (as.diagnostics.keeps_positions()) {
        as.diagnostics.set_subject(std::to_string(value) + ", allowed " + std::to_string(lowest) + " to " +
                                   std::to_string(highest));
    }
    return ErrorCode::valueOutOfRange;
}

}  // namespace tolva
