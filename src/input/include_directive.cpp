// The include directive: finds the named file (see include_search.h) and, by
// its extension, reads it as further source text, copies it into target memory
// byte for byte, or places the data of its S-records or Intel-hex records.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "assembly.h"
#include "codegen/emitter.h"
#include "input/file_kinds.h"
#include "input/include_search.h"
#include "input/input_stack.h"
#include "input/record_reader.h"
#include "listing/diagnostics.h"
#include "output/output_files.h"
#include "input/include_directive.h"

namespace tolva {

namespace {

enum class IncludeKind : uint8_t { source, binary, records };

struct ExtensionRow {
    std::string_view extension;
    IncludeKind kind;
};

constexpr std::array<ExtensionRow, 3> extensionTable = {{
    {".bin", IncludeKind::binary},
    {".s19", IncludeKind::records},
    {".hex", IncludeKind::records},
}};

/// The kind of a file by its text from the last "." (a "." in the first
/// position does not count; without one the whole name is compared), compared
/// exactly, letter case included.
IncludeKind kind_of(std::string_view name) {
    std::string_view extension = name;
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

/// Copies the file's bytes, at most the include budget, to the location counter.
ErrorCode read_binary_file(Assembly& as, InputFile& file, const std::string& name) {
    std::array<uint8_t, 4096> block{};
    size_t budget = includeByteBudget;
    while (budget > 0) {
        const size_t wanted = std::min(block.size(), budget);
        const size_t count = file.read(block.data(), wanted);
        for (size_t i = 0; i < count; ++i) as.emitter.emit_byte(block[i]);
        budget -= count;
        if (count < wanted) break;
    }
    if (file.failed()) as.diagnostics.report_read_error(name);
    return as.statement.deferredError;
}

}  // namespace

ErrorCode dir_include(Assembly& as, uint16_t) {
    const ValueEntry operand = as.values.pop();
    IncludeSearch search =
        search_include(as.platform, as.options.includePath, as.input.innermost_file_level().name, operand.text);
    if (!search.file) {
        as.diagnostics.set_subject(search_subject(operand.text, search.folders));
        return ErrorCode::fileNotFound;
    }
    const std::string& name = search.foundName;
    if (const std::string_view refused = refused_file_kind(search.file->kind()); !refused.empty()) {
        as.diagnostics.set_subject(name + " (" + std::string(refused) + ")");
        return ErrorCode::notAFile;
    }
    // A file the run writes would be read while it is being written (a listing
    // that includes itself grows until the disk is full), or overwritten.
    if (const RunFile* output = as.outputs.same_as(as.platform, name)) {
        as.diagnostics.report_text(clash_message(RunFile{FileRole::include, name}, *output));
        return ErrorCode::ok;
    }
    as.input.filesRead.note(name);
    const IncludeKind kind = kind_of(name);
    if (kind == IncludeKind::source) {
        // A failure has been reported by the input stack already.
        open_source_file(as.inputContext, std::move(search.file), name);
        return ErrorCode::ok;
    }
    if (as.options.verbose && as.options.shows_progress() && !as.pass.repeating) {
        std::string message = "\rReading from file \"";
        message.append(name).append("\"\n");
        as.platform.standard_error().write(message);
    }
    InputFile& file = *search.file;
    return kind == IncludeKind::binary ? read_binary_file(as, file, name)
                                       : read_record_file(as.inputContext, as.emitter, file, name);
}

}  // namespace tolva
