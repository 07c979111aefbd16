#pragma once
// Macro calls: expanding a macro body as a level of the input stack.

#include <memory>
#include <string>
#include <string_view>

namespace tolva {

struct Assembly;

/// Pushes an expansion of the macro with its argument text (arguments
/// separated by 0x1F); reports ErrorCode::nestingLimit and pushes nothing when the input
/// stack is full.
void push_macro_level(Assembly& as, std::string_view name, std::shared_ptr<const std::string> body,
                      std::string arguments);

}  // namespace tolva
