#include "macro/body_reader.h"

#include <algorithm>
#include <new>
#include <string>
#include <string_view>

#include "ascii.h"
#include "input/input_context.h"
#include "input/input_stack.h"
#include "input/source_position.h"
#include "macro/macro_context.h"
#include "macro/macro_host.h"
#include "operand/lexer.h"
#include "operand/lexer_state.h"
#include "operand/value_stack.h"
#include "pass_state.h"
#include "reporter.h"
#include "symbols/symbol_table.h"
#include "tolva/assembler_options.h"

namespace tolva {

namespace {

/// The body buffer of one definition.
constexpr size_t bodyCapacity = 5000;
/// A line is only taken while the buffer has at least this much room left.
constexpr size_t lineReserve = 256;
/// Spaces after a local label name that make room for the expansion number's digits.
constexpr size_t localSpacesDropped = 4;

/// Whether a name starts at `p`: a letter, "_", "." or "?", but not the "?"
/// of a "\?" placeholder that the source writes itself.
bool starts_name(const char* p, const char* lineStart) {
    const char c = *p;
    if (ascii::is_letter(c) || c == '_' || c == '.') return true;
    return c == '?' && (p == lineStart || p[-1] != '\\');
}

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n'; }

/// The word of the body that starts with the name `name`. A parameter or local name is matched
/// whole, however long. Any other name of more than 31 characters is taken 31 characters at a time,
/// as bodies have always been stored, so that a parameter named like a piece of it (`x` in
/// "<31 characters>x") is replaced there still.
std::string_view body_word(const Definition& definition, std::string_view name, bool ignoreCase) {
    if (name.size() <= classicNameLength || definition.names_parameter_or_local(name, ignoreCase)) return name;
    return name.substr(0, classicNameLength);
}

enum class LineResult { next, endFound };

/// The number of spaces to drop after a local label name at `p`. Up to four
/// are dropped, so the listing of the expanded line keeps its columns when the
/// four digits of the expansion number take their place. When more text
/// follows on the line one space always stays, so that the two words do not
/// run together in the body.
size_t spaces_to_drop(const char* p) {
    size_t spaces = 0;
    while (p[spaces] == ' ') ++spaces;
    if (spaces == 0) return 0;
    const char after = p[spaces];
    const bool textFollows = after != '\n' && after != '\0';
    return std::min(localSpacesDropped, textFollows ? spaces - 1 : spaces);
}

/// A body being read: the definition and the blocks opened inside it and not yet closed.
struct BodyScan {
    Definition& definition;
    BodyKind kind;
    /// Repetition blocks (and, in a repetition body, macro definitions) opened
    /// inside the body: their closing words and `local` lines belong to them.
    int nestedBlocks = 0;
};

bool is_repetition_word(std::string_view name, bool ignoreCase) {
    return name_compare(name, "rept", ignoreCase) == 0 || name_compare(name, "irp", ignoreCase) == 0 ||
           name_compare(name, "irpc", ignoreCase) == 0;
}

bool names_macro(MacroContext& context, std::string_view name) {
    const Symbol* symbol = context.symbols.find_symbol(name).node;
    return symbol != nullptr && symbol->type == SymbolType::macro;
}

/// What the first word of a line does to the body, when it is the closing
/// word or opens or closes a nested block. The repetition words are not
/// reserved: in the first column they are labels, and a macro of that name is
/// a call.
enum class FirstWord { text, closesBody, takesLocals };

FirstWord first_word_role(MacroContext& context, BodyScan& scan, std::string_view name, bool inColumnOne) {
    const bool ignoreCase = context.options.ignoreCase;
    const bool macroBody = scan.kind == BodyKind::macro;
    if (name_compare(name, "endm", ignoreCase) == 0) {
        if (macroBody || scan.nestedBlocks == 0) return macroBody ? FirstWord::closesBody : FirstWord::text;
        --scan.nestedBlocks;
        return FirstWord::text;
    }
    if (name_compare(name, "local", ignoreCase) == 0) {
        return scan.nestedBlocks == 0 ? FirstWord::takesLocals : FirstWord::text;
    }
    if (inColumnOne) return FirstWord::text;
    if (name_compare(name, "endr", ignoreCase) == 0) {
        if (scan.nestedBlocks == 0) return macroBody ? FirstWord::text : FirstWord::closesBody;
        --scan.nestedBlocks;
    } else if (is_repetition_word(name, ignoreCase) && !names_macro(context, name)) {
        ++scan.nestedBlocks;
    }
    return FirstWord::text;
}

/// In a repetition body, a macro definition inside counts as a nested block:
/// `name macro` opens one.
void note_second_word(MacroContext& context, BodyScan& scan, std::string_view name) {
    if (scan.kind == BodyKind::repetition && name_compare(name, "macro", context.options.ignoreCase) == 0) {
        ++scan.nestedBlocks;
    }
}

/// Scans the line in the line buffer into the body: white space as it is,
/// parameter names as placeholders, local label names followed by the
/// expansion-number placeholder. `result` tells whether the line was the
/// closing word; a `local` line adds its names and stores nothing. Returns
/// ok or the error of a `local` list.
ErrorCode scan_line(MacroContext& context, BodyScan& scan, LineResult& result) {
    const bool ignoreCase = context.options.ignoreCase;
    Definition& definition = scan.definition;
    std::string& body = definition.body.text;
    const char* const lineStart = context.input.lineBuffer.data();
    const char* p = lineStart;
    // The body's length without the white space copied since the last other character.
    size_t beforeWhite = body.size();
    int wordsSeen = 0;
    bool firstInColumnOne = false;
    result = LineResult::next;
    while (*p != '\0') {
        const char c = *p;
        if (is_white(c)) {
            body.push_back(c);
            ++p;
            continue;
        }
        if (starts_name(p, lineStart)) {
            context.lexer.scanPosition = p;
            const Token token = context.statement.next_word();
            const char* const end = context.lexer.scanPosition;
            if (token == token::identifier) {
                const std::string_view name = body_word(definition, context.lexer.tokenText, ignoreCase);
                if (wordsSeen == 0) {
                    firstInColumnOne = p == lineStart;
                    const FirstWord role = first_word_role(context, scan, name, firstInColumnOne);
                    if (role == FirstWord::closesBody) {
                        body.resize(beforeWhite);
                        result = LineResult::endFound;
                        return ErrorCode::ok;
                    }
                    if (role == FirstWord::takesLocals) {
                        body.resize(beforeWhite);
                        // The rest of the line, its newline included, is not part of the body.
                        return read_name_list(context, definition.locals);
                    }
                } else if (wordsSeen == 1 && firstInColumnOne) {
                    note_second_word(context, scan, name);
                }
                p = name.data() + name.size();
                const size_t parameter = definition.parameters.find(name, ignoreCase);
                if (parameter != Definition::maxParameters) {
                    body.push_back('\\');
                    body.push_back(static_cast<char>('1' + parameter));
                } else {
                    body.append(name);
                    if (definition.locals.find(name, ignoreCase) != Definition::maxLocals) {
                        body.append("\\?");
                        p += spaces_to_drop(p);
                    }
                }
                ++wordsSeen;
                beforeWhite = body.size();
                continue;
            }
            if (token >= token::firstKeyword && token <= token::lastKeyword) {
                // A keyword is copied whole: a parameter named like its tail
                // (sw in psw) must not replace part of it.
                body.append(p, end);
                p = end;
                continue;
            }
        }
        if (c == '"') {
            // Names inside a double-quoted text are left alone; the text ends
            // at its closing quote or, without one, at the end of the line.
            body.push_back(c);
            ++p;
            while (*p != '\0' && *p != '\n') {
                body.push_back(*p);
                if (*p++ == '"') break;
            }
        } else {
            body.push_back(c);
            ++p;
        }
        beforeWhite = body.size();
    }
    return ErrorCode::ok;
}

/// Marks the definition line just read as coming from an expansion or not, for its listing marker.
void note_line_source(MacroContext& context) {
    const InputStack& in = context.input;
    if (!in.empty()) context.statement.note_line_source(in.top().is_macro());
}

}  // namespace

template <size_t Capacity>
ErrorCode read_name_list(MacroContext& context, NameList<Capacity>& list) {
    bool nameExpected = true;
    for (;;) {
        Token token = context.statement.next_word();
        if (token == token::newline || token == token::newline2 || token == token::endOfInput) break;
        if (nameExpected && token == token::identifier) {
            if (list.count == Capacity) return ErrorCode::macroDefinitionError;
            list.names[list.count++] = context.lexer.tokenText;
            nameExpected = false;
        } else if (!nameExpected && token == token::comma) {
            nameExpected = true;
        } else {
            return ErrorCode::syntaxError;
        }
    }
    return ErrorCode::ok;
}

template ErrorCode read_name_list(MacroContext& context, NameList<Definition::maxParameters>& list);
template ErrorCode read_name_list(MacroContext& context, NameList<Definition::maxLocals>& list);

void fail_definition(MacroContext& context, Definition& definition) {
    if (!definition.failed) context.reporter.report(ErrorCode::macroDefinitionError);
    definition.failed = true;
}

ErrorCode read_body(MacroContext& context, Definition& definition, BodyKind kind) {
    context.statement.list_line();
    try {
        definition.body.text.reserve(bodyCapacity);
    } catch (const std::bad_alloc&) {
        return ErrorCode::noMemory;
    }
    const int definitionLevel = context.input.top_index();
    const SourcePosition opening = position_of(context.input.top());
    definition.body.fileName = opening.file;

    BodyScan scan{definition, kind};
    if (read_line(context.reading)) {
        for (;;) {
            note_line_source(context);
            if (definition.body.text.size() + lineReserve > bodyCapacity) return ErrorCode::noMemory;
            LineResult result = LineResult::next;
            const size_t stored = definition.body.text.size();
            const ErrorCode scanned = scan_line(context, scan, result);
            if (result == LineResult::next && definition.body.text.size() > stored) {
                definition.body.lines.push_back(source_line_of(context.input.top()));
            }
            context.values.clear();
            if (scanned == ErrorCode::macroDefinitionError) fail_definition(context, definition);
            else if (scanned != ErrorCode::ok) return scanned;
            if (result == LineResult::endFound) break;
            context.statement.list_line();
            if (context.input.top_index() != definitionLevel || !read_line(context.reading)) break;
        }
    }

    // The closing line is listed; nothing after the closing word is assembled.
    context.statement.list_line();
    context.lexer.give_up_line();

    if (context.input.top_index() == definitionLevel || context.pass.stoppedAtLineLimit) return ErrorCode::ok;
    if (context.reporter.keeps_positions()) {
        context.reporter.set_position(opening);
        context.reporter.set_subject(kind == BodyKind::macro ? "no endm before the end of the file"
                                                           : "no endr before the end of the file");
    }
    return ErrorCode::macroDefinitionError;
}

}  // namespace tolva
