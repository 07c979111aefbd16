#pragma once
// Follows the program from its entry points: through jumps, calls, both ways
// of every conditional jump and on after each instruction that falls
// through, with the memory bank that `sel mb0` and `sel mb1` select for the
// jmp and call after them. A return, a `jmpp @a` and a byte that is no
// instruction end a path; what no path reaches is data.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "disassembler/code_reader.h"

namespace tolva {

/// Per address: the memory bank with which a path first reached an
/// instruction there, or nothing for an address no path reached.
using ReachedCode = std::vector<std::optional<isa::MemoryBank>>;

/// The instructions reached from the entries, each entry with bank 0 selected
/// as after a reset. Entries outside the image are left out.
ReachedCode follow_flow(const CodeReader& code, std::span<const uint32_t> entries);

}  // namespace tolva
