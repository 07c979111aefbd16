// The `macro` directive: reads a macro's parameter list and its body lines up
// to `endm`, turns parameter names and local label names into the placeholders
// that the line reader replaces during an expansion, lists every line of the
// definition and, in pass 1, stores the body with the macro's name.

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "ascii.h"
#include "assembly.h"
#include "input/input_stack.h"
#include "input/source_position.h"
#include "listing/diagnostics.h"
#include "macro/macro_directives.h"
#include "macro/macro_expansion.h"
#include "operand/lexer.h"
#include "statement/name_compare.h"
#include "statement/statement_delivery.h"

namespace tolva {

namespace {

constexpr size_t maxParameters = 9;
constexpr size_t maxLocals = 20;
/// The body buffer of one definition.
constexpr size_t bodyCapacity = 5000;
/// A line is only taken while the buffer has at least this much room left.
constexpr size_t lineReserve = 256;
/// Spaces after a local label name that make room for the expansion number's digits.
constexpr size_t localSpacesDropped = 4;

/// The names of a parameter list or of the `local` lines, in order.
template <size_t Capacity>
struct NameList {
    std::array<std::string, Capacity> names;
    size_t count = 0;

    /// The index of the first name equal to `name`, or Capacity when none is.
    size_t find(std::string_view name, bool ignoreCase) const {
        for (size_t i = 0; i < count; ++i) {
            if (name_compare(name, names[i], ignoreCase) == 0) return i;
        }
        return Capacity;
    }
};

/// Reads a comma-separated list of names from the lexer's position to the end
/// of the line; a list may end with a comma. A name beyond the capacity gives
/// "Error in macro definition", anything but names and commas "Syntax error".
template <size_t Capacity>
ErrorCode read_name_list(Assembly& as, NameList<Capacity>& list) {
    bool nameExpected = true;
    for (;;) {
        Token token = next_token(as, true);
        if (token == token::newline || token == token::newline2 || token == token::endOfInput) break;
        if (nameExpected && token == token::identifier) {
            if (list.count == Capacity) return ErrorCode::macroDefinitionError;
            list.names[list.count++] = as.lexer.tokenText;
            nameExpected = false;
        } else if (!nameExpected && token == token::comma) {
            nameExpected = true;
        } else {
            return ErrorCode::syntaxError;
        }
    }
    return ErrorCode::ok;
}

/// Whether a name starts at `p`: a letter, "_", "." or "?", but not the "?"
/// of a "\?" placeholder that the source writes itself.
bool starts_name(const char* p, const char* lineStart) {
    const char c = *p;
    if (ascii::is_letter(c) || c == '_' || c == '.') return true;
    return c == '?' && (p == lineStart || p[-1] != '\\');
}

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n'; }

/// One definition in progress: the workspace of the `macro` directive.
struct Definition {
    NameList<maxParameters> parameters;
    NameList<maxLocals> locals;
    MacroBody body;
    /// Too many parameters or local names: the lines up to `endm` are read
    /// and listed, and the macro is not defined.
    bool failed = false;

    bool names_parameter_or_local(std::string_view name, bool ignoreCase) const {
        return parameters.find(name, ignoreCase) != maxParameters || locals.find(name, ignoreCase) != maxLocals;
    }
};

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

/// Scans the line in the line buffer into the body: white space as it is,
/// parameter names as placeholders, local label names followed by the
/// expansion-number placeholder. `result` tells whether the line was the
/// closing `endm`; a `local` line adds its names and stores nothing. Returns
/// ok or the error of a `local` list.
ErrorCode scan_line(Assembly& as, Definition& definition, LineResult& result) {
    const bool ignoreCase = as.options.ignoreCase;
    std::string& body = definition.body.text;
    const char* const lineStart = as.input.lineBuffer.data();
    const char* p = lineStart;
    // The body's length without the white space copied since the last other character.
    size_t beforeWhite = body.size();
    bool firstWordSeen = false;
    result = LineResult::next;
    while (*p != '\0') {
        const char c = *p;
        if (is_white(c)) {
            body.push_back(c);
            ++p;
            continue;
        }
        if (starts_name(p, lineStart)) {
            as.lexer.scanPosition = p;
            const Token token = next_token(as, true);
            const char* const end = as.lexer.scanPosition;
            if (token == token::identifier) {
                const std::string_view name = body_word(definition, as.lexer.tokenText, ignoreCase);
                if (!firstWordSeen && name_compare(name, "endm", ignoreCase) == 0) {
                    body.resize(beforeWhite);
                    result = LineResult::endFound;
                    return ErrorCode::ok;
                }
                if (!firstWordSeen && name_compare(name, "local", ignoreCase) == 0) {
                    body.resize(beforeWhite);
                    // The rest of the line, its newline included, is not part of the body.
                    return read_name_list(as, definition.locals);
                }
                p = name.data() + name.size();
                const size_t parameter = definition.parameters.find(name, ignoreCase);
                if (parameter != maxParameters) {
                    body.push_back('\\');
                    body.push_back(static_cast<char>('1' + parameter));
                } else {
                    body.append(name);
                    if (definition.locals.find(name, ignoreCase) != maxLocals) {
                        body.append("\\?");
                        p += spaces_to_drop(p);
                    }
                }
                firstWordSeen = true;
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

/// Gives the macro its body from here on. Pass 1 enters the name; pass 2 finds
/// it entered and stores the body again, so that a call expands the definition
/// in force at its point of the source in both passes, also when a later
/// definition replaces it.
ErrorCode store_body(Assembly& as, const std::string& name, MacroBody body) {
    if (as.pass.passIndex == 0 &&
        as.symbols.define_symbol(name, 0, SymbolType::macro, 0, as.pass.passIndex) != ErrorCode::ok) {
        as.diagnostics.explain_definition_error(name, ErrorCode::redefinition);
        return ErrorCode::redefinition;
    }
    Symbol* macro = as.symbols.find_symbol(name).node;
    if (macro == nullptr || macro->type != SymbolType::macro) {
        return as.pass.passIndex == 0 ? ErrorCode::macroDefinitionError : ErrorCode::ok;
    }
    macro->macroBody = std::make_shared<const MacroBody>(std::move(body));
    return ErrorCode::ok;
}

/// Reports "Error in macro definition" on the current line, once per
/// definition; the definition goes on to its `endm`.
void fail_definition(Assembly& as, Definition& definition) {
    if (!definition.failed) as.diagnostics.report(ErrorCode::macroDefinitionError);
    definition.failed = true;
}

/// Marks the definition line just read as coming from an expansion or not, for its listing marker.
void note_line_source(Assembly& as) {
    if (!as.input.empty()) as.statement.fromMacro = as.input.top().is_macro();
}

}  // namespace

ErrorCode dir_macro(Assembly& as, uint16_t) {
    const std::string name(as.statement.labelName);
    as.statement.labelName = {};

    Definition definition;
    const ErrorCode listed = read_name_list(as, definition.parameters);
    if (listed == ErrorCode::macroDefinitionError) fail_definition(as, definition);
    else if (listed != ErrorCode::ok) return listed;
    as.values.clear();

    list_current_statement(as);
    try {
        definition.body.text.reserve(bodyCapacity);
    } catch (const std::bad_alloc&) {
        return ErrorCode::noMemory;
    }
    const int definitionLevel = as.input.top_index();
    const SourcePosition opening = position_of(as.input.top());
    definition.body.fileName = opening.file;

    if (read_line(as.inputContext)) {
        for (;;) {
            note_line_source(as);
            if (definition.body.text.size() + lineReserve > bodyCapacity) return ErrorCode::noMemory;
            LineResult result = LineResult::next;
            const size_t stored = definition.body.text.size();
            const ErrorCode scanned = scan_line(as, definition, result);
            if (result == LineResult::next && definition.body.text.size() > stored) {
                definition.body.lines.push_back(source_line_of(as.input.top()));
            }
            as.values.clear();
            if (scanned == ErrorCode::macroDefinitionError) fail_definition(as, definition);
            else if (scanned != ErrorCode::ok) return scanned;
            if (result == LineResult::endFound) break;
            list_current_statement(as);
            if (as.input.top_index() != definitionLevel || !read_line(as.inputContext)) break;
        }
    }

    // The closing line is listed; nothing after `endm` is assembled.
    list_current_statement(as);
    as.lexer.give_up_line();

    if (!definition.failed) {
        if (const ErrorCode stored = store_body(as, name, std::move(definition.body)); stored != ErrorCode::ok) {
            return stored;
        }
    }
    if (as.input.top_index() == definitionLevel) return ErrorCode::ok;
    if (as.diagnostics.keeps_positions()) {
        as.diagnostics.set_position(opening);
        as.diagnostics.set_subject("no endm before the end of the file");
    }
    return ErrorCode::macroDefinitionError;
}

}  // namespace tolva

namespace tolva {

/// `endm` and `local` reach the statement loop only outside a definition
/// (inside one, `dir_macro` reads them): the argument is the error to report,
/// "Endm, exitm or local used outside macro".
ErrorCode dir_outside_macro(Assembly&, uint16_t argument) { return static_cast<ErrorCode>(argument); }

ErrorCode dir_exitm(Assembly& as, uint16_t) { return pop_macro_level(as.inputContext); }

}  // namespace tolva
