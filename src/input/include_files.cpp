/*
 * Sorts included files by extension and copies binary ones into a sink. The copy goes through a
 * fixed block, so memory use does not grow with the file.
 */
#include "input/include_files.h"

#include <algorithm>
#include <array>

#include "input/byte_sink.h"
#include "input/input_context.h"
#include "input/record_reader.h"
#include "reporter.h"

namespace tolva {

namespace {

struct ExtensionRow {
    std::string_view extension;
    IncludeKind kind;
};

constexpr std::array<ExtensionRow, 3> extensionTable = {{
    {".bin", IncludeKind::binary},
    {".s19", IncludeKind::records},
    {".hex", IncludeKind::records},
}};

}  // namespace

IncludeKind include_kind(std::string_view name) {
    std::string_view extension = name;
    // Index 0 is never examined, yet a file named just ".bin" is still binary, as its whole name
    // matches the table.
    for (size_t i = name.size(); i-- > 1;) {
        if (name[i] == '.') {
            extension = name.substr(i);
            break;
        }
    }
    for (const ExtensionRow& row : extensionTable) {
        if (extension == row.extension) return row.kind;
    }
    return IncludeKind::source;
}

ErrorCode read_binary_file(InputContext& context, ByteSink& sink, InputFile& file, const std::string& name) {
    std::array<uint8_t, 4096> block{};
    size_t budget = includeByteBudget;
    while (budget > 0) {
        const size_t wanted = std::min(block.size(), budget);
        const size_t count = file.read(block.data(), wanted);
        for (size_t i = 0; i < count; ++i) sink.emit_byte(block[i]);
        budget -= count;
        // A short read means the end of the data or a failure, which the check after the loop
        // tells apart. Bytes read before a failure have already gone to the sink.
        if (count < wanted) break;
    }
    if (file.failed()) context.reporter.report_read_error(name);
    return sink.deferred_error();
}

}  // namespace tolva
