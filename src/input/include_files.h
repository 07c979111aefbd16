#pragma once
// Reading an included file by its kind: further source text, a binary file
// copied into target memory byte for byte, or the data of S-records or
// Intel-hex records (see record_reader.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "tolva/error_code.h"
#include "tolva/platform.h"

namespace tolva {

class ByteSink;
struct InputContext;

enum class IncludeKind : uint8_t { source, binary, records };

/// The kind of a file by its text from the last "." (a "." in the first
/// position does not count; without one the whole name is compared), compared
/// exactly, letter case included: ".bin", ".s19" and ".hex"; any other is source.
IncludeKind include_kind(std::string_view name);

/// Copies the file's bytes, at most the include budget, into the sink; a
/// failed read is reported as one of the file `name`. Returns the sink's deferred error.
ErrorCode read_binary_file(InputContext& context, ByteSink& sink, InputFile& file, const std::string& name);

}  // namespace tolva
