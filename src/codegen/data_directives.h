#pragma once
// The data and location directives beyond their handlers: what the start of a
// pass needs from them.

namespace tolva {

struct Assembly;

/// Makes the character map the identity: every byte of a `db` string then
/// stands for itself.
void reset_char_map(Assembly& as);

}  // namespace tolva
