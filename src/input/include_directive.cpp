// The include directive: finds the named file along the include path and, by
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
#include "input/input_stack.h"
#include "input/record_reader.h"
#include "listing/diagnostics.h"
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

/// Builds the candidate of one include-path entry: the entry, a "/" unless the
/// entry is empty or already ends in a backslash, a slash or a colon, and the name.
void join_candidate(std::string& candidate, std::string_view entry, std::string_view name) {
    candidate.assign(entry);
    if (!entry.empty() && entry.back() != '\\' && entry.back() != '/' && entry.back() != ':') candidate += '/';
    candidate.append(name);
}

/// Tries the entries of the include path in order; the first candidate that
/// opens (its name in `candidate`), or null.
std::unique_ptr<InputFile> find_include_file(Assembly& as, std::string_view name, std::string& candidate) {
    std::string_view path = as.options.includePath;
    size_t start = 0;
    for (;;) {
        size_t end = path.find(';', start);
        std::string_view entry = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        join_candidate(candidate, entry, name);
        if (std::unique_ptr<InputFile> file = as.platform.open_input(candidate)) return file;
        if (end == std::string_view::npos) return nullptr;
        start = end + 1;
    }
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
    std::string candidate;
    std::unique_ptr<InputFile> file = find_include_file(as, operand.text, candidate);
    if (!file) return ErrorCode::fileNotFound;
    as.input.filesRead.note(candidate);
    const IncludeKind kind = kind_of(candidate);
    if (kind == IncludeKind::source) {
        // A failure has been reported by the input stack already.
        open_source_file(as.inputContext, std::move(file), candidate);
        return ErrorCode::ok;
    }
    if (as.options.verbose && !as.options.quiet && !as.pass.repeating) {
        std::string message = "\rReading from file \"";
        message.append(candidate).append("\"\n");
        as.platform.standard_error().write(message);
    }
    return kind == IncludeKind::binary ? read_binary_file(as, *file, candidate)
                                       : read_record_file(as.inputContext, as.emitter, *file, candidate);
}

}  // namespace tolva
