/*
 * Turns one diagnostic into lines of text on the error stream: the diagnostic itself first, then
 * its macro expansions, then its notes, all laid out by the same line writer.
 */
#include "listing/gnu_messages.h"

#include <string>

#include "product.h"
#include "tolva/platform.h"

namespace tolva {

namespace {

std::string_view kind_of(Severity severity) {
    switch (severity) {
        case Severity::error: return "error";
        case Severity::warning: return "warning";
        case Severity::note: return "note";
    }
    // Reached only by a value outside the enumerators, which is then shown as an error.
    return "error";
}

}  // namespace

void GnuMessages::print(const Diagnostic& diagnostic) {
    std::string text = diagnostic.text;
    if (!diagnostic.subject.empty()) text.append(": ").append(diagnostic.subject);
    write_line(diagnostic.position, kind_of(diagnostic.severity), text);
    for (const MacroExpansion& expansion : diagnostic.expansions) {
        write_line(expansion.call, "note", "in expansion of macro '" + expansion.macro + "'");
    }
    for (const DiagnosticNote& note : diagnostic.notes) write_line(note.position, "note", note.text);
}

/// Leaves out the parts of the position that are not known.
void GnuMessages::write_line(const SourcePosition& position, std::string_view kind, std::string_view text) {
    std::string line = position.file.empty() ? std::string(productName) : position.file;
    if (position.line != 0) {
        line += ':' + std::to_string(position.line);
        if (position.column != 0) line += ':' + std::to_string(position.column);
    }
    line.append(": ").append(kind).append(": ").append(text).append("\n");
    errorStream.write(line);
}

}  // namespace tolva
