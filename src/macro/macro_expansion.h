#pragma once
// Macro calls: splitting the arguments, expanding a macro body as a level of
// the input stack with its placeholders replaced, and ending the expansion.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "symbols/macro_body.h"
#include "tolva/error_code.h"

namespace tolva {

struct ExpansionContext;

/// Separates the arguments of an expansion.
constexpr char argumentSeparator = '\x1F';

/// The raw rest of the line after a macro's name: the arguments, separated
/// by 0x1F at commas outside parentheses and quotes. A semicolon outside
/// quotes starts the comment, which is no part of the arguments, nor are the
/// blanks before it.
std::string collect_arguments(const char* rest);

/// The arguments of a text that `collect_arguments` made, counted as a macro
/// call counts them: a separator at the very end starts no further argument.
std::vector<std::string> split_arguments(std::string_view arguments);

/// Pushes an expansion of the macro with its argument text (arguments
/// separated by 0x1F); reports ErrorCode::nestingLimit and pushes nothing when the input
/// stack is full.
void push_macro_level(ExpansionContext& context, std::string_view name, std::shared_ptr<const MacroBody> body,
                      std::string arguments);

/// Pushes a repetition block: one level that replays the body `count` times,
/// each time with a new expansion number and, when `arguments` is not empty,
/// the next of them (one for each replay) as its argument. Reports
/// ErrorCode::nestingLimit and pushes nothing when the input stack is full.
void push_repetition_level(ExpansionContext& context, std::string_view name, std::shared_ptr<const MacroBody> body,
                           uint16_t count, std::vector<std::string> arguments);

/// Ends the macro expansion on top of the stack; ErrorCode::outsideMacro when the top
/// level is not a macro level.
ErrorCode pop_macro_level(ExpansionContext& context);

}  // namespace tolva
