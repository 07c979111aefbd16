/*
 * Turns the diagnostics of an analysis into the protocol's JSON for one file at a time. Each
 * diagnostic is matched to a file, given a range counted from 0, and joined by its notes and macro
 * calls as related places. What has no usable file goes to the main file, so that it is still
 * shown somewhere.
 */
#include "lsp/diagnostics_feature.h"

#include "lsp/protocol_values.h"

namespace tolva::lsp {

namespace {

using nlohmann::json;

/// The protocol's severities: 1 error, 2 warning, 3 information.
int severity_number(Severity severity) {
    switch (severity) {
        case Severity::error: return 1;
        case Severity::warning: return 2;
        case Severity::note: return 3;
    }
    // Reached just for a value outside the enumerators, which is then shown as an error.
    return 1;
}

/// A position's range: the word at fault when its columns are known, else the whole line.
TextRange range_of(const Analysis& analysis, const SourcePosition& position, const std::string& path) {
    // A position without a line is put on the first line.
    const uint32_t line = position.line > 0 ? position.line - 1 : 0;
    if (position.column == 0) {
        const auto length = static_cast<uint32_t>(analysis.line_text(path, line).size());
        return {path, line, 0, length};
    }
    // Columns count from 1 and the last one is included, so just the start is lowered: columns 5
    // to 7 become 4 to 7. With no last column, max falls back to the first and one character is
    // marked.
    const uint32_t last = std::max(position.lastColumn, position.column);
    return {path, line, position.column - 1, last};
}

json related_information(const Analysis& analysis, const Diagnostic& diagnostic) {
    json related = json::array();
    const auto add = [&](const SourcePosition& position, const std::string& message) {
        // A place without a file or line cannot be shown as a location and is dropped.
        if (position.line == 0 || position.file.empty()) return;
        related.push_back({{"location", location_json(range_of(analysis, position, position.file))},
                           {"message", message}});
    };
    for (const DiagnosticNote& note : diagnostic.notes) add(note.position, note.text);
    for (const MacroExpansion& expansion : diagnostic.expansions) {
        add(expansion.call, "in expansion of macro '" + expansion.macro + "'");
    }
    return related;
}

bool belongs_to(const Analysis& analysis, const Diagnostic& diagnostic, const std::string& path) {
    const SourcePosition& position = diagnostic.position;
    // Such a diagnostic matches no file that was read, so it is claimed for the main file alone
    // and does not appear twice.
    if (position.file.empty() || position.line == 0 || !analysis.reads(position.file)) {
        return path == analysis.main_file();
    }
    return position.file == path;
}

}  // namespace

json diagnostics_for(const Analysis& analysis, const std::string& path) {
    json published = json::array();
    // Refused settings have no place in any source, so they appear as warnings with an empty range
    // at the top of the main file.
    if (path == analysis.main_file()) {
        for (const std::string& refused : analysis.refused_settings()) {
            published.push_back({{"range", range_json({path, 0, 0, 0})},
                                 {"severity", 2},
                                 {"source", "tolva"},
                                 {"message", "setting not used: " + refused}});
        }
    }
    for (const Diagnostic& diagnostic : analysis.result().diagnostics) {
        if (!belongs_to(analysis, diagnostic, path)) continue;
        std::string message = diagnostic.text;
        if (!diagnostic.subject.empty()) message += ": " + diagnostic.subject;
        // The range takes `path` rather than the position's file, which may be empty for a
        // diagnostic given to the main file.
        json item = {{"range", range_json(range_of(analysis, diagnostic.position, path))},
                     {"severity", severity_number(diagnostic.severity)},
                     {"source", "tolva"},
                     {"message", message}};
        // The code and the related places are optional members, added just when there is something
        // to put in them.
        if (diagnostic.code != ErrorCode::ok) item["code"] = static_cast<int>(diagnostic.code);
        json related = related_information(analysis, diagnostic);
        if (!related.empty()) item["relatedInformation"] = std::move(related);
        published.push_back(std::move(item));
    }
    return published;
}

}  // namespace tolva::lsp
