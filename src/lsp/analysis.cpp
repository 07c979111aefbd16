/*
 * Runs one assembly of the main file and answers questions about names and places from its
 * results. The constructor does all the work in a fixed order: assemble, make the file names
 * absolute, keep the text of the files, index the symbols. The query methods are const and read
 * those stores, so their answers belong to that one run. The assembler's positions count lines and
 * columns from 1 with 0 for unknown, while the ranges returned here count from 0, so the queries
 * convert between the two. Names are found again in the kept text, because a recorded position
 * need not point at the name itself.
 */
#include "lsp/analysis.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "lsp/buffer_platform.h"
#include "lsp/uri.h"
#include "operand/lexer_tables.h"
#include "symbols/name_compare.h"

namespace tolva::lsp {

namespace {

/// How far above its recorded line a name is looked for: a struct's name is
/// entered when its body ends.
constexpr uint32_t definitionSearchLines = 256;

/// The largest file kept for looking names up; a bigger one is a binary include.
constexpr size_t largestKeptFile = 16u * 1024u * 1024u;

// An empty name stays empty, since callers take an empty file name to mean that there is no
// position.
void make_absolute(std::string& name) {
    if (!name.empty()) name = absolute_path(name);
}

void make_absolute(SourcePosition& position) { make_absolute(position.file); }

// Returns an empty text when the file cannot be opened. The limit is tested before each block, so
// a larger file is kept cut off near that size, and a short read can carry it past the limit by
// less than one block.
std::string read_whole(Platform& host, const std::string& path) {
    std::string text;
    const std::unique_ptr<InputFile> file = host.open_input(path);
    if (file == nullptr) return text;
    uint8_t block[65536];
    while (text.size() < largestKeptFile) {
        const size_t count = file->read(block, sizeof block);
        if (count == 0) break;
        text.append(reinterpret_cast<const char*>(block), count);
    }
    return text;
}

bool same_word(std::string_view a, std::string_view b) { return names_equal(a, b, true); }

/// Whether `name` stands at `at` in the line as a whole word.
bool whole_word_at(std::string_view line, size_t at, std::string_view name) {
    // The length test must come first: the position may be a column hint beyond the end of the
    // line, where compare would throw.
    if (at + name.size() > line.size() || line.compare(at, name.size(), name) != 0) return false;
    // The neighbours decide: "loop" is not found in "loop2" because "2" continues the name, but it
    // is found in "loop:".
    const bool startsWord = at == 0 || !is_name_byte(line[at - 1]);
    const bool endsWord = at + name.size() == line.size() || !is_name_byte(line[at + name.size()]);
    return startsWord && endsWord;
}

/// The part of a line before its comment: a ";" outside quotes.
std::string_view code_part(std::string_view line) {
    // Holds the quote character that is open, or 0. Just the same character closes it, so a double
    // quote between single quotes is plain text. In "db ';' ; x" the first semicolon is skipped
    // and the first seven characters are returned.
    char quote = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            return line.substr(0, i);
        }
    }
    return line;
}

size_t skip_blanks(std::string_view line, size_t at) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    return at;
}

// Returns `at` itself when no name byte stands there, which callers see as an empty word.
size_t skip_name(std::string_view line, size_t at) {
    while (at < line.size() && is_name_byte(line[at])) ++at;
    return at;
}

}  // namespace

// The cast keeps the index from going negative for bytes above 0x7F where char is signed.
bool is_name_byte(char c) { return lexer_tables::nameCharacters[static_cast<unsigned char>(c)]; }

// Cutting the comment shortens the line at its end, so `start` remains an index into the caller's
// line. For "loop: MOV a,b" the label ends at 4, the colon and blank are passed, and the result is
// "mov" with start 6.
OperationWord operation_word(std::string_view line) {
    line = code_part(line);
    size_t at = skip_blanks(line, 0);
    const size_t first = at;
    size_t firstEnd = skip_name(line, first);
    // A name in the first column is a label with or without a colon; an indented name is a label
    // just when a colon follows directly. So "  mov a" has no label and its first word is the
    // operation.
    const bool labelled = (first == 0 && firstEnd > 0) || (firstEnd < line.size() && line[firstEnd] == ':');
    if (labelled) {
        at = firstEnd;
        if (at < line.size() && line[at] == ':') ++at;
        at = skip_blanks(line, at);
    }
    const size_t end = skip_name(line, at);
    OperationWord found;
    found.start = static_cast<uint32_t>(at);
    for (size_t i = at; i < end; ++i) found.word += static_cast<char>(std::tolower(static_cast<unsigned char>(line[i])));
    return found;
}

Analysis::Analysis(const std::string& mainFile, const ProjectSettings& settings, const Documents& documents,
                   Platform& host)
    : mainFile(mainFile), cpuName(settings.cpu) {
    // The run sees open buffers through this platform, while the plain host goes to keep_texts,
    // which asks for the buffers itself.
    BufferPlatform platform(host, documents);
    // Also fills `refused` with the settings that could not be applied.
    const AssemblerOptions options = options_for(settings, mainFile, platform, refused);
    cpuName = options.cpuName;
    assembled = assemble(options, platform);
    // Must come before keep_texts, which uses the names in filesRead as keys; reads() and
    // line_text() are later asked with the absolute names of the positions.
    make_names_absolute();
    keep_texts(documents, host);
    // The index holds places in assembled.symbols, so that vector must not be reordered or
    // shortened afterwards. With two records of one name, emplace keeps the first.
    for (size_t i = 0; i < assembled.symbols.size(); ++i) symbolIndex.emplace(assembled.symbols[i].name, i);
}

void Analysis::make_names_absolute() {
    for (std::string& name : assembled.filesRead) make_absolute(name);
    for (SymbolRecord& symbol : assembled.symbols) {
        make_absolute(symbol.definition);
        for (SourcePosition& use : symbol.uses) make_absolute(use);
    }
    for (StatementLine& statement : assembled.statements) make_absolute(statement.file);
    for (Diagnostic& diagnostic : assembled.diagnostics) {
        make_absolute(diagnostic.position);
        for (MacroExpansion& expansion : diagnostic.expansions) make_absolute(expansion.call);
        for (DiagnosticNote& note : diagnostic.notes) make_absolute(note.position);
    }
}

void Analysis::keep_texts(const Documents& documents, Platform& host) {
    std::vector<std::string> files = assembled.filesRead;
    // Added so that reads() holds for the main file even if the run did not list it; a repeated
    // path is skipped below.
    files.push_back(mainFile);
    for (const std::string& path : files) {
        if (texts.contains(path)) continue;
        const std::string* buffer = documents.text_of(path);
        FileText& file = texts[path];
        // An open buffer goes before the file on disk, as in the assembly itself, so that recorded
        // lines match the text searched here.
        file.text = buffer != nullptr ? *buffer : read_whole(host, path);
        file.lineStarts.push_back(0);
        for (size_t at = file.text.find('\n'); at != std::string::npos; at = file.text.find('\n', at + 1)) {
            file.lineStarts.push_back(at + 1);
        }
    }
}

bool Analysis::reads(const std::string& path) const { return texts.contains(path); }

// The view points into the kept text and must not outlive this object.
std::string_view Analysis::text_of(const std::string& path) const {
    const auto found = texts.find(path);
    return found == texts.end() ? std::string_view() : std::string_view(found->second.text);
}

std::string_view Analysis::line_text(const std::string& path, uint32_t line) const {
    const auto found = texts.find(path);
    // A file that was not read and a line past the end both give an empty line, so callers need no
    // check of their own.
    if (found == texts.end() || line >= found->second.lineStarts.size()) return {};
    const std::string_view text = found->second.text;
    const size_t start = found->second.lineStarts[line];
    return line_of(text.substr(start), 0);
}

// The pointer refers to this object's own results and is valid as long as they are.
const SymbolRecord* Analysis::symbol_named(std::string_view name) const {
    const auto found = symbolIndex.find(name);
    return found == symbolIndex.end() ? nullptr : &assembled.symbols[found->second];
}

std::optional<TextRange> Analysis::word_at(const std::string& path, TextPosition position) const {
    const std::string_view line = line_text(path, position.line);
    // A position past the end of the line is moved to its end.
    size_t start = std::min<size_t>(position.character, line.size());
    // A cursor just behind a word still counts as on it. In "  jmp loop" character 5 is a blank,
    // but character 4 is a name byte, so the range found is 2 to 5.
    if (start == line.size() || !is_name_byte(line[start])) {
        if (start == 0 || !is_name_byte(line[start - 1])) return std::nullopt;
    }
    while (start > 0 && is_name_byte(line[start - 1])) --start;
    const size_t end = skip_name(line, start);
    return TextRange{path, position.line, static_cast<uint32_t>(start), static_cast<uint32_t>(end)};
}

std::optional<TextRange> Analysis::find_name(const std::string& path, uint32_t line, std::string_view name,
                                             uint32_t hint) const {
    // Searching the code part keeps a name mentioned in a comment from being taken for a use.
    const std::string_view code = code_part(line_text(path, line));
    const auto range_at = [&](size_t at) {
        return TextRange{path, line, static_cast<uint32_t>(at), static_cast<uint32_t>(at + name.size())};
    };
    // The hint is tried first because a name can stand several times in one line, and the recorded
    // column tells which one is meant.
    if (whole_word_at(code, hint, name)) return range_at(hint);
    // A match inside a longer word is passed over and the search goes on one byte later.
    for (size_t at = code.find(name); at != std::string_view::npos; at = code.find(name, at + 1)) {
        if (whole_word_at(code, at, name)) return range_at(at);
    }
    return std::nullopt;
}

std::optional<TextRange> Analysis::definition_of(const SymbolRecord& symbol) const {
    const SourcePosition& at = symbol.definition;
    if (at.line == 0 || !reads(at.file)) return std::nullopt;
    const uint32_t hint = at.column > 0 ? at.column - 1 : 0;
    const uint32_t lowest = at.line > definitionSearchLines ? at.line - definitionSearchLines : 1;
    for (uint32_t line = at.line; line >= lowest; --line) {
        if (auto found = find_name(at.file, line - 1, symbol.name, hint)) return found;
    }
    // With the name found nowhere, an empty range at the recorded place still gives the caller
    // somewhere to go.
    return TextRange{at.file, at.line - 1, hint, hint};
}

// Goes by the text of every file read rather than by the run's records, so calls in lines that
// were not assembled are found too. Repeats of ranges already in `found` are removed by
// occurrences_of.
void Analysis::add_macro_calls(const SymbolRecord& symbol, std::vector<TextRange>& found) const {
    for (const auto& [path, file] : texts) {
        const std::string& text = file.text;
        uint32_t line = 0;
        // The bound includes text.size() so that a last line without a newline is handled; `start`
        // then becomes size + 1 and ends the loop.
        for (size_t start = 0; start <= text.size(); ++line) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            const std::string_view lineText(text.data() + start, end - start);
            const OperationWord operation = operation_word(lineText);
            // Testing at the operation's start leaves out the same word as a label, an operand or
            // part of a comment.
            if (same_word(operation.word, symbol.name) && whole_word_at(lineText, operation.start, symbol.name)) {
                found.push_back({path, line, operation.start,
                                 static_cast<uint32_t>(operation.start + symbol.name.size())});
            }
            start = end + 1;
        }
    }
}

std::vector<TextRange> Analysis::occurrences_of(const SymbolRecord& symbol) const {
    std::vector<TextRange> found;
    if (auto definition = definition_of(symbol)) found.push_back(*definition);
    for (const SourcePosition& use : symbol.uses) {
        if (use.line == 0 || !reads(use.file)) continue;
        const uint32_t hint = use.column > 0 ? use.column - 1 : 0;
        // A use whose name does not stand in the code of its line is left out.
        if (auto range = find_name(use.file, use.line - 1, symbol.name, hint)) found.push_back(*range);
    }
    if (symbol.kind == SymbolType::macro) add_macro_calls(symbol, found);
    // Sorting puts equal ranges side by side, which unique needs. Two uses without columns on one
    // line both find the first match there and become one entry.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::vector<const StatementLine*> Analysis::statements_at(const std::string& path, uint32_t line) const {
    std::vector<const StatementLine*> found;
    for (const StatementLine& statement : assembled.statements) {
        // Statements count lines from 1, the caller from 0. Those that come from an expansion are
        // left out.
        if (!statement.expansion && statement.line == line + 1 && statement.file == path) found.push_back(&statement);
    }
    return found;
}

}  // namespace tolva::lsp
