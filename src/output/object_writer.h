#pragma once
// Writing the object file from the memory image after a clean pass 2.

#include <cstdint>
#include <string>

namespace tolva {

struct Assembly;

/// The object formats: 0 binary, 1 S-records, 2 Intel hex.
enum class ObjectFormat : uint16_t { binary = 0, srecords = 1, intelHex = 2 };

/// Writes the used addresses below `limit` in the format, with the verbose
/// messages and (for binary files) the listing summary. Ends the run with
/// status 2 when the file cannot be created or written.
void write_object_file(Assembly& as, const std::string& name, ObjectFormat format, uint32_t limit);

}  // namespace tolva
