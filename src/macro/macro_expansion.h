#pragma once
// Macro calls: splitting the arguments, expanding a macro body as a level of
// the input stack with its placeholders replaced, and ending the expansion.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "error_code.h"
#include "macro/macro_body.h"

namespace tolva {

struct InputContext;

/// Separates the arguments of an expansion.
constexpr char argumentSeparator = '\x1F';

/// The raw rest of the line after a macro's name: the arguments, separated
/// by 0x1F at commas outside parentheses and quotes. A semicolon outside
/// quotes starts the comment, which is no part of the arguments, nor are the
/// blanks before it.
std::string collect_arguments(const char* rest);

/// Pushes an expansion of the macro with its argument text (arguments
/// separated by 0x1F); reports ErrorCode::nestingLimit and pushes nothing when the input
/// stack is full.
void push_macro_level(InputContext& context, std::string_view name, std::shared_ptr<const MacroBody> body,
                      std::string arguments);

/// Ends the macro expansion on top of the stack; ErrorCode::outsideMacro when the top
/// level is not a macro level.
ErrorCode pop_macro_level(InputContext& context);

}  // namespace tolva
