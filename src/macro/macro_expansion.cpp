#include "macro/macro_expansion.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "ascii.h"
#include "input/input_context.h"
#include "input/input_stack.h"
#include "input/line_builder.h"
#include "macro/conditional_state.h"
#include "macro/expansion_context.h"
#include "macro/macro_state.h"
#include "reporter.h"

namespace tolva {

namespace {

/// In a macro line the backslash that starts a substitution also ends a run.
constexpr RunEnds macroRunEnds = run_ends('\\');

/// The number of argument fields: a field starts at the beginning and after
/// every separator that is not the last byte of the text.
size_t argument_count(std::string_view arguments) {
    if (arguments.empty()) return 0;
    size_t count = 1;
    for (size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == argumentSeparator) ++count;
    }
    return count;
}

std::string_view argument_text(std::string_view arguments, size_t number) {
    size_t start = 0;
    for (size_t field = 1; field < number; ++field) {
        size_t separator = arguments.find(argumentSeparator, start);
        if (separator == std::string_view::npos) return {};
        start = separator + 1;
    }
    if (start > arguments.size()) return {};
    size_t end = arguments.find(argumentSeparator, start);
    return arguments.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

enum class Substitution { done, lineTooLong };

/// Appends `text` when the line has room for all of it.
Substitution append_whole(LineBuilder& line, std::string_view text) {
    if (text.size() > line.room()) return Substitution::lineTooLong;
    for (char c : text) line.append(c);
    return Substitution::done;
}

/// Replaces a backslash sequence; `position` is at the character after the backslash.
Substitution substitute(const MacroInput& expansion, size_t& position, LineBuilder& line) {
    const std::string& body = expansion.body->text;
    char next = position < body.size() ? body[position] : '\0';
    if (next == '0') {
        ++position;
        const auto digit = static_cast<char>('0' + argument_count(expansion.arguments));
        return is_kept(static_cast<uint8_t>(digit)) ? append_whole(line, std::string_view(&digit, 1))
                                                    : Substitution::done;
    }
    if (next >= '1' && next <= '9') {
        ++position;
        return append_whole(line, argument_text(expansion.arguments, static_cast<size_t>(next - '0')));
    }
    if (next == '?') {
        ++position;
        char digits[16];
        std::snprintf(digits, sizeof digits, "%04u", static_cast<unsigned>(expansion.expansionNumber));
        return append_whole(line, std::string_view(digits, 4));
    }
    return append_whole(line, "\\");
}

/// A body line that its substitutions make longer than a line may be: one
/// error at that line of the expansion, and an empty line in its place.
void refuse_over_long_line(InputContext& context, LineBuilder& line) {
    InputLevel& top = context.input.top();
    MacroInput& expansion = top.macro();
    const std::string& body = expansion.body->text;
    const size_t lineEnd = body.find('\n', expansion.readPosition);
    if (lineEnd == std::string::npos) {
        expansion.readPosition = body.size();
    } else {
        expansion.readPosition = lineEnd + 1;
        ++top.lineNumber;
    }
    line.clear();
    line.finish();
    context.reporter.report(ErrorCode::lineTooLong);
}

/// Ends what the conditions opened inside the expansion on top: an `if`
/// without its `endif` ends with the expansion or the repetition.
void close_conditionals(ExpansionContext& context, const MacroInput& expansion) {
    ConditionalState& conditionals = context.conditionals;
    if (conditionals.condDepth > expansion.conditionalDepth) conditionals.condDepth = expansion.conditionalDepth;
    // A macro is only called where statements are assembled, so every `if`
    // still counted in a skipped block was opened inside this expansion.
    conditionals.condSkipNesting = 0;
}

/// Starts the next replay of a repetition block's body, with its argument and a new expansion number.
void start_repetition(ExpansionContext& context, InputLevel& level) {
    MacroInput& expansion = level.macro();
    if (!expansion.repetitionArguments.empty()) {
        const size_t index = expansion.repetitionArguments.size() - expansion.repetitionsLeft;
        expansion.arguments = std::move(expansion.repetitionArguments[index]);
    }
    --expansion.repetitionsLeft;
    expansion.readPosition = 0;
    expansion.expansionNumber = context.macros.expansionCounter++;
    level.lineNumber = 0;
}

/// Pushes the expansion as a level and returns its macro input; reports
/// ErrorCode::nestingLimit and returns null when the input stack is full.
MacroInput* push_expansion(ExpansionContext& context, std::string_view name, std::shared_ptr<const MacroBody> body,
                           MacroInput expansion) {
    InputStack& in = context.input;
    if (in.full()) {
        context.reading.reporter.report(ErrorCode::nestingLimit);
        return nullptr;
    }
    InputLevel level;
    level.name = std::string(name);
    // The expansion shares the body, so it stays intact even when the macro
    // is defined again while this expansion is being read.
    expansion.body = body ? std::move(body) : std::make_shared<const MacroBody>();
    expansion.conditionalDepth = context.conditionals.condDepth;
    level.source = std::move(expansion);
    in.push_macro(std::move(level), context);
    return &in.top().macro();
}

}  // namespace

/// Reads the next line of the macro expansion on top, whole, with its
/// substitutions. The end of the body is one more line, which ends the
/// expansion; a repetition block goes on with its next replay instead until
/// its last one.
bool ExpansionContext::read_macro_line(LineBuilder& line) {
    InputLevel& top = input.top();
    MacroInput& expansion = top.macro();
    const std::string& body = expansion.body->text;
    const auto* const text = reinterpret_cast<const uint8_t*>(body.data());
    for (;;) {
        const size_t limit = std::min(line.room(), body.size() - expansion.readPosition);
        expansion.readPosition += line.append_run(text + expansion.readPosition, limit, macroRunEnds);
        if (expansion.readPosition == body.size() && expansion.repetitionsLeft > 0) {
            close_conditionals(*this, expansion);
            start_repetition(*this, top);
            continue;
        }
        if (expansion.readPosition == body.size()) {
            line.finish();
            pop_macro_level(*this);
            return true;
        }
        const uint8_t byte = text[expansion.readPosition];
        if (byte == '\n') {
            ++expansion.readPosition;
            ++top.lineNumber;
            break;
        }
        if (line.full()) {
            refuse_over_long_line(reading, line);
            return false;
        }
        ++expansion.readPosition;
        if (byte == '\\' && substitute(expansion, expansion.readPosition, line) == Substitution::lineTooLong) {
            refuse_over_long_line(reading, line);
            return false;
        }
        // other control characters are dropped
    }
    line.finish();
    return false;
}

std::string collect_arguments(const char* rest) {
    rest = ascii::skip_blanks(rest);
    std::string arguments;
    int depth = 0;
    char quote = 0;
    for (; *rest != '\0' && *rest != '\n'; ++rest) {
        char c = *rest;
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == ';') {
            while (!arguments.empty() && ascii::is_blank(arguments.back())) arguments.pop_back();
            break;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth > 0) --depth;
        } else if (c == ',' && depth == 0) {
            c = argumentSeparator;
        }
        // A separator byte in the source would split an argument: it is dropped.
        if (*rest == argumentSeparator) continue;
        arguments.push_back(c);
    }
    return arguments;
}

std::vector<std::string> split_arguments(std::string_view arguments) {
    std::vector<std::string> split;
    const size_t count = argument_count(arguments);
    for (size_t number = 1; number <= count; ++number) split.emplace_back(argument_text(arguments, number));
    return split;
}

void push_macro_level(ExpansionContext& context, std::string_view name, std::shared_ptr<const MacroBody> body,
                      std::string arguments) {
    MacroInput expansion;
    expansion.arguments = std::move(arguments);
    MacroInput* const pushed = push_expansion(context, name, std::move(body), std::move(expansion));
    if (pushed != nullptr) pushed->expansionNumber = context.macros.expansionCounter++;
}

void push_repetition_level(ExpansionContext& context, std::string_view name, std::shared_ptr<const MacroBody> body,
                           uint16_t count, std::vector<std::string> arguments) {
    if (count == 0) return;
    MacroInput expansion;
    expansion.repetitionsLeft = count;
    expansion.repetitionArguments = std::move(arguments);
    if (push_expansion(context, name, std::move(body), std::move(expansion))) {
        start_repetition(context, context.input.top());
    }
}

ErrorCode pop_macro_level(ExpansionContext& context) {
    InputStack& in = context.input;
    if (in.empty() || !in.top().is_macro()) return ErrorCode::outsideMacro;
    close_conditionals(context, in.top().macro());
    in.pop();
    return ErrorCode::ok;
}

}  // namespace tolva
