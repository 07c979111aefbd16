#pragma once
// Struct definitions: a record layout whose members become constants holding
// their offsets. The definition is parsed as one statement; the rule actions
// below define the members as their lines are reduced, and the `struct`
// directive's handler (`dir_struct`, below) defines the name.
// Nothing is emitted and the location counter does not move.

#include <cstdint>
#include <optional>
#include <string>

#include "operand/struct_lines.h"
#include "tolva/error_code.h"

namespace tolva {

struct LexerState;
struct PassState;
class Reporter;
class SymbolTable;
class ValueStack;

/// The definition being read; meaningful from its header to the handler.
struct StructState {
    /// Offset of the next member; additions wrap modulo 65536.
    uint16_t structOffset = 0;
    /// The struct's name, taken from the header and kept until the handler defines it.
    std::string structName;
};

/// Lists the lines of a definition as they are read.
class StructLineListing {
  public:
    /// Lists the line just read, with the offset of its member or without one.
    virtual void list_line(std::optional<uint16_t> offset) = 0;

  protected:
    ~StructLineListing() = default;
};

/// What the definition's actions see: the definition, the entries its lines
/// leave on the value stack, the symbols it defines in the pass, the lexer's
/// body mode it ends on an error, its lines' listing and where problems go.
struct StructContext {
    StructState& definition;
    ValueStack& values;
    SymbolTable& symbols;
    const PassState& pass;
    LexerState& lexer;
    StructLineListing& lines;
    Reporter& reporter;
};

/// Begins a definition after its header: without a base the offset starts
/// at 0, with one at the base's low 16 bits. Takes the name from the value
/// stack and lists the header line with the offset. Returns `undefinedLabel`
/// for an undefined base and `syntaxError` when the entries are not a name
/// (and a number); on an error the struct body mode is switched off.
ErrorCode struct_begin(StructContext& context, StructHeader header);

/// Defines a named member at the current offset as a constant with the
/// attribute 0x40 + its size code (the value of `field`), lists its line
/// with the offset and advances the offset by its size: `label` 0 bytes,
/// `db` 1, `dw` 2, `dd` 4, `ds` the size expression on the stack (1 to
/// 32767 as a signed 16-bit number). Returns `undefinedLabel` for an
/// undefined size, `valueOutOfRange` for a size below 1, `redefinition` or
/// `phaseError` from the definition, `syntaxError` when the entries are not
/// a name (and a number); on an error the struct body mode is switched off.
ErrorCode struct_field(StructContext& context, StructField field);

/// An unnamed member line: `align` to an even offset, `align n` to a
/// multiple of the alignment on the stack (at least 2), `ds n` with a gap
/// size on the stack (at least 1). Lists the line without an offset.
/// Returns `undefinedLabel` for an undefined value, `valueOutOfRange` for
/// one below its minimum, `syntaxError` for an entry that is not a number;
/// on an error the struct body mode is switched off.
ErrorCode struct_space(StructContext& context, StructSpace space);

/// The handler of `struct`: defines the structure's name with its size.
ErrorCode dir_struct(StructContext& context, uint16_t argument);

}  // namespace tolva
