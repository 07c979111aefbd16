#pragma once
// The data and location directives: emit data, reserve space, move the
// location counter, define constants, set options; and their state, the
// character map of `db` strings and whether optimisations are on.

#include <array>
#include <cstddef>
#include <cstdint>

#include "tolva/error_code.h"

namespace tolva {

struct BankContext;
class Emitter;
class ForwardReferences;
struct Location;
class MemoryImage;
struct OperandState;
struct PassState;
class Reporter;
struct StatementState;
class SymbolTable;
class ValueStack;

struct DataDirectiveState {
    // optimizationState: the command line switched optimisations off for good;
    // noopt switched them off; they are on.
    static constexpr int16_t disabledByCommandLine = 1;
    static constexpr int16_t disabledByDirective = -1;
    static constexpr int16_t enabled = 0;

    /// Translation of the bytes of strings in `db`.
    std::array<uint8_t, 256> charMap{};
    int16_t optimizationState = enabled;

    /// Makes the character map the identity: every byte of a `db` string then
    /// stands for itself.
    void reset_char_map() {
        for (std::size_t i = 0; i < charMap.size(); ++i) charMap[i] = static_cast<uint8_t>(i);
    }

    /// A `noopt` of the pass before is forgotten; the command line's choice stays.
    void begin_pass() {
        if (optimizationState == disabledByDirective) optimizationState = enabled;
        reset_char_map();
    }
};

/// What the data and location directives see: the operands, the location they
/// move, the statement and the emitter they fill, the memory (for `org`), the
/// symbols `equ` and `set` define, the guesses they make, their own state, the
/// bank an `org` puts in force, and where problems go.
struct DataDirectiveContext {
    /// The operands' values; `db` unescapes its strings where they lie.
    ValueStack& values;
    const OperandState& operands;
    Location& location;
    StatementState& statement;
    Emitter& emitter;
    const MemoryImage& image;
    const PassState& pass;
    SymbolTable& symbols;
    ForwardReferences& forwardReferences;
    DataDirectiveState& state;
    BankContext& banks;
    Reporter& reporter;
};

ErrorCode dir_db(DataDirectiveContext& context, uint16_t argument);

/// Arguments of dir_dw_dd.
namespace data_width {
inline constexpr uint16_t word = 0;        ///< dw
inline constexpr uint16_t doubleWord = 1;  ///< dd
}  // namespace data_width
ErrorCode dir_dw_dd(DataDirectiveContext& context, uint16_t argument);

/// Arguments of dir_space.
namespace space_kind {
inline constexpr uint16_t reserve = 0;  ///< ds
inline constexpr uint16_t align = 1;
}  // namespace space_kind
ErrorCode dir_space(DataDirectiveContext& context, uint16_t argument);

ErrorCode dir_org(DataDirectiveContext& context, uint16_t argument);
/// The argument is the segment (codegen/segments.h).
ErrorCode dir_segment(DataDirectiveContext& context, uint16_t argument);

/// Arguments of dir_equ.
namespace named_value {
inline constexpr uint16_t constant = 0;  ///< equ
inline constexpr uint16_t variable = 1;  ///< set and "="
}  // namespace named_value
ErrorCode dir_equ(DataDirectiveContext& context, uint16_t argument);

ErrorCode dir_memsize(DataDirectiveContext& context, uint16_t argument);
ErrorCode dir_cmap(DataDirectiveContext& context, uint16_t argument);
ErrorCode dir_end(DataDirectiveContext& context, uint16_t argument);

/// Arguments of dir_opt.
namespace optimization {
inline constexpr uint16_t on = 0;       ///< opt
inline constexpr uint16_t off = 0xFFFF;  ///< noopt
}  // namespace optimization
ErrorCode dir_opt(DataDirectiveContext& context, uint16_t argument);

}  // namespace tolva
