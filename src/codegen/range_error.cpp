#include "codegen/range_error.h"

#include "assembly.h"

namespace tolva {

ErrorCode out_of_range(Assembly& as, int32_t value, int32_t lowest, int32_t highest) {
    as.diagnostics.explain_range(value, lowest, highest);
    return ErrorCode::valueOutOfRange;
}

ErrorCode program_address_out_of_range(Assembly& as, int32_t value) {
    const uint16_t limit = as.location.memoryLimit;
    // A memory limit of 0 stands for the full 64 KiB.
    return limit == 0 ? out_of_range(as, value, -32767, 65535) : out_of_range(as, value, 0, limit - 1);
}

}  // namespace tolva
