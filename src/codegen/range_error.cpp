#include "codegen/range_error.h"

#include "reporter.h"

namespace tolva {

ErrorCode out_of_range(Reporter& reporter, int32_t value, int32_t lowest, int32_t highest) {
    reporter.explain_range(value, lowest, highest);
    return ErrorCode::valueOutOfRange;
}

ErrorCode program_address_out_of_range(Reporter& reporter, uint16_t memoryLimit, int32_t value) {
    // A memory limit of 0 stands for the full 64 KiB.
    return memoryLimit == 0 ? out_of_range(reporter, value, -32767, 65535)
                            : out_of_range(reporter, value, 0, memoryLimit - 1);
}

}  // namespace tolva
