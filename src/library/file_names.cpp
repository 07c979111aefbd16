/*
 * Finds the source file to assemble and works out the listing title and the default output names
 * from its name. locate_source_and_names drives this: it probes the platform through find_source,
 * stores the name found in the options, then builds the other names by swapping extensions. A
 * source that is missing or of a refused kind ends in a message and an ExitRequest before any
 * option is changed.
 */
#include "library/file_names.h"

#include <array>

#include "ascii.h"
#include "exit_status.h"
#include "input/file_kinds.h"
#include "listing/message_printer.h"

namespace tolva {

namespace {

// Tried in this order, and without a dot because find_source adds one itself.
constexpr std::array<std::string_view, 3> sourceExtensions = {"a48", "asm", "s"};
// Indexed by objectFormat, so the order matters.
constexpr std::array<std::string_view, 3> objectExtensions = {".bin", ".s19", ".hex"};

/// Room the page header leaves for the title.
constexpr uint16_t titleMargin = 6;

bool is_path_separator(char c) { return c == '\\' || c == '/' || c == ':'; }

/// True when the source exists under `name` or with one of the extensions;
/// `name` is then the name found, and otherwise the last name tried.
bool find_source(std::string& name, Platform& platform) {
    if (platform.file_exists(name)) return true;
    // A dot already at the end is not doubled: "prog" and "prog." both lead to "prog.a48", while
    // "prog.x" leads to "prog.x.a48".
    if (name.empty() || name.back() != '.') name += '.';
    size_t stem = name.size();
    for (std::string_view extension : sourceExtensions) {
        // Drops the extension tried before, back to the dot.
        name.resize(stem);
        name += extension;
        if (platform.file_exists(name)) return true;
    }
    return false;
}

std::string derived_name(std::string_view base, std::string_view extension) {
    std::string name(without_extension(base));
    name += extension;
    return name;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ascii::to_lower(a[i]) != ascii::to_lower(b[i])) return false;
    }
    return true;
}

}  // namespace

bool writes_no_object(const AssemblerOptions& options) { return equals_ignoring_case(options.objectName, "nul"); }

std::string_view without_extension(std::string_view name) {
    // Scanning from the end, "src.d/prog" meets the slash first and stays whole; stopping short of
    // index 0 keeps ".a48" whole too.
    for (size_t i = name.size(); i > 1; --i) {
        char c = name[i - 1];
        if (c == '.') return name.substr(0, i - 1);
        if (is_path_separator(c)) break;
    }
    return name;
}

void locate_source_and_names(AssemblerOptions& options, Platform& platform, MessagePrinter& messages) {
    std::string found = options.sourceName;
    if (!find_source(found, platform)) {
        messages.print("Can't open source file " + found + ".\n");
        throw ExitRequest{exit_status::fileError};
    }
    if (const std::string_view refused = refused_file_kind(platform.file_kind(found)); !refused.empty()) {
        messages.print("Source file " + found + " is " + std::string(refused) + ", not a file.\n");
        throw ExitRequest{exit_status::fileError};
    }
    // The name is kept as found, letter case included: on a file system that
    // tells cases apart, a lowered name would name another file.
    options.sourceName = found;
    size_t separator = options.sourceName.find_last_of("\\/:");
    size_t baseStart = separator == std::string::npos ? 0 : separator + 1;

    std::string_view base = std::string_view(options.sourceName).substr(baseStart);
    // A page width of 80 leaves 74 characters; at 6 or less the title is empty, where a bare
    // subtraction could go below zero.
    size_t titleLength = options.pageWidth > titleMargin ? options.pageWidth - titleMargin : 0;
    options.title = base.substr(0, titleLength);
    for (char& c : options.title) c = ascii::to_upper(c);

    if (options.objectName.empty()) {
        // A format outside the table falls back to ".bin".
        size_t format = options.objectFormat < objectExtensions.size() ? options.objectFormat : 0;
        options.objectName = derived_name(options.sourceName, objectExtensions[format]);
    }
    // Needs the object name settled above: "out/rom.hex" gives "out/rom.dbg", and "nul" gives
    // "nul.dbg".
    options.debugName = derived_name(options.objectName, ".dbg");
    if (options.listingName.empty()) options.listingName = derived_name(options.sourceName, ".lst");
}

}  // namespace tolva
