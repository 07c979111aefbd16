// The repetition blocks: `rept n`, `irp p,a,b,...` and `irpc p,text`, each up
// to its `endr`. The body is read as a macro's is and replayed by one macro
// level, once for each repetition, with a new expansion number each time, so
// that its local labels are its own.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ascii.h"
#include "codegen/range_error.h"
#include "macro/body_reader.h"
#include "macro/macro_context.h"
#include "macro/macro_directives.h"
#include "macro/macro_expansion.h"
#include "macro/macro_host.h"
#include "operand/lexer_state.h"
#include "operand/value_stack.h"
#include "reporter.h"

namespace tolva {

namespace {

constexpr int32_t maxRepetitions = 65535;

/// The repetition count of `rept`: a value known in this pass from 0 to 65535.
ErrorCode repetition_count(MacroContext& context, uint16_t& count) {
    const ValueEntry& operand = context.values.top();
    if (operand.type == ValueType::undefined) return ErrorCode::undefinedLabel;
    if (operand.value < 0 || operand.value > maxRepetitions) {
        return out_of_range(context.reporter, operand.value, 0, maxRepetitions);
    }
    count = static_cast<uint16_t>(operand.value);
    return ErrorCode::ok;
}

/// Reads the parameter name of `irp` and `irpc` and the comma after it.
ErrorCode read_parameter(MacroContext& context, Definition& definition) {
    if (context.statement.next_word() != token::identifier) return ErrorCode::syntaxError;
    definition.parameters.names[0] = context.lexer.tokenText;
    definition.parameters.count = 1;
    return context.statement.next_word() == token::comma ? ErrorCode::ok : ErrorCode::syntaxError;
}

/// One argument for each character of the text, which is the rest of the line as a macro call's
/// arguments are collected, its commas included, and without the blanks at its end.
std::vector<std::string> character_arguments(std::string_view text) {
    while (!text.empty() && ascii::is_blank(text.back())) text.remove_suffix(1);
    std::vector<std::string> arguments;
    for (char c : text) arguments.emplace_back(1, c == argumentSeparator ? ',' : c);
    return arguments;
}

/// Reports an error of the opening line before its body is listed, so that it stands at that line.
void report_opening_error(MacroContext& context, ErrorCode code) {
    if (code != ErrorCode::ok) context.reporter.report(code);
}

/// Reads the body and, unless the opening line or the body failed, pushes its replays.
ErrorCode read_and_repeat(MacroContext& context, std::string_view name, Definition& definition, ErrorCode opening,
                          uint16_t count, std::vector<std::string> arguments) {
    report_opening_error(context, opening);
    context.values.clear();
    context.lexer.give_up_line();
    const ErrorCode read = read_body(context, definition, BodyKind::repetition);
    if (read != ErrorCode::ok) return read;
    if (opening != ErrorCode::ok || definition.failed) return ErrorCode::ok;
    push_repetition_level(context.expansions, name, std::make_shared<const MacroBody>(std::move(definition.body)),
                          count, std::move(arguments));
    return ErrorCode::ok;
}

}  // namespace

ErrorCode dir_rept(MacroContext& context, uint16_t) {
    Definition definition;
    uint16_t count = 0;
    const ErrorCode opening = repetition_count(context, count);
    return read_and_repeat(context, "rept", definition, opening, count, {});
}

ErrorCode dir_irp(MacroContext& context, uint16_t argument) {
    const bool perCharacter = argument == repetition_kind::perCharacter;
    Definition definition;
    const ErrorCode opening = read_parameter(context, definition);
    std::vector<std::string> arguments;
    if (opening == ErrorCode::ok) {
        const std::string text = collect_arguments(context.lexer.scanPosition);
        arguments = perCharacter ? character_arguments(text) : split_arguments(text);
    }
    const auto count = static_cast<uint16_t>(arguments.size());
    return read_and_repeat(context, perCharacter ? "irpc" : "irp", definition, opening, count, std::move(arguments));
}

}  // namespace tolva
