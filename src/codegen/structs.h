#pragma once
// Struct definitions: a record layout whose members become constants holding
// their offsets. The definition is parsed as one statement; the rule actions
// below define the members as their lines are reduced, and the `struct`
// directive's handler (dir_struct, statement/handlers.h) defines the name.
// Nothing is emitted and the location counter does not move.

#include <cstdint>
#include <string>

#include "error_code.h"

namespace tolva {

struct Assembly;

/// The definition being read; meaningful from its header to the handler.
struct StructState {
    /// Offset of the next member; additions wrap modulo 65536.
    uint16_t structOffset = 0;
    /// The struct's name, taken from the header and kept until the handler defines it.
    std::string structName;
};

/// Begins a definition after its header: argument 0 without a base offset
/// (the offset starts at 0), 1 with one (its low 16 bits). Takes the name
/// from the value stack and lists the header line with the offset.
/// Returns 15 for an undefined base and 1 when the entries are not a name
/// (and a number); on an error the struct body mode is switched off.
ErrorCode struct_begin(Assembly& as, int8_t argument);

/// Defines a named member at the current offset as a constant with the
/// attribute 0x40 + argument, lists its line with the offset and advances
/// the offset by its size: argument 0 `label` (0 bytes), 1 `db` (1),
/// 2 `dw` (2), 3 `ds` (the size expression on the stack, 1 to 32767 as a
/// signed 16-bit number), 4 `dd` (4). Returns 15 for an undefined size, 14
/// for a size below 1, 17 or 18 from the definition, 1 when the entries are
/// not a name (and a number); on an error the struct body mode is switched off.
ErrorCode struct_field(Assembly& as, int8_t argument);

/// An unnamed member line: argument 0 `align` to an even offset, 1 `align`
/// to a multiple of the alignment on the stack (at least 2), 2 `ds` with a
/// gap size on the stack (at least 1). Lists the line without an offset.
/// Returns 15 for an undefined value, 14 for one below its minimum, 1 for
/// an entry that is not a number; on an error the struct body mode is
/// switched off.
ErrorCode struct_space(Assembly& as, int8_t argument);

}  // namespace tolva
