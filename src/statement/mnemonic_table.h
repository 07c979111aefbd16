#pragma once
// The mnemonic table: every instruction mnemonic, its synonyms and every
// directive, with the operand class the parser applies, the label rule, the
// clock count and the handler that assembles the statement.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "error_code.h"
#include "input/input_stack.h"
#include "operand/tokens.h"
#include "statement/handlers.h"

namespace tolva {

/// The operation that assembles a statement: called with its row's argument, returns ok or an error.
using Handler = ErrorCode (*)(Assembly& as, uint16_t argument);

/// Whether a statement may or must carry a label.
enum class LabelRule : uint8_t {
    forbidden = 0,  ///< a label is refused with "No label allowed"
    optional = 1,   ///< a label is defined with the location counter unless the handler takes it over
    required = 2,   ///< a missing label is refused with "Label must be present"
};

/// One row of the mnemonic table.
struct MnemonicEntry {
    std::string_view name;  ///< the operation word, lower-case letters and digits; empty for the assignment row
    uint8_t operandClass;   ///< the statement-class token that starts the operand parse; 0: not parsed (macro)
    LabelRule labelRule;
    uint8_t conditional;    ///< 1: processed even while conditional assembly skips lines
    uint8_t clocks;         ///< oscillator clock periods, 15 per machine cycle; 0 for directives and data
    Handler handler;
    uint16_t argument;      ///< opcode, base opcode or variant selector passed to the handler
};

/// The named rows, in ascending byte order of their names.
inline constexpr auto mnemonicTable = std::to_array<MnemonicEntry>({
    // name, operand class, label rule, conditional, clocks, handler, argument
    {"adc",     token::aluop,       LabelRule::optional,  0, 15, encode_alu,        0x0070},
    {"add",     token::aluop,       LabelRule::optional,  0, 15, encode_alu,        0x0060},
    {"addc",    token::aluop,       LabelRule::optional,  0, 15, encode_alu,        0x0070},
    {"align",   token::optexpr,     LabelRule::forbidden, 0, 0,  dir_space,         0x0001},
    {"and",     token::andor,       LabelRule::optional,  0, 15, encode_alu,        0x0050},
    {"anl",     token::andor,       LabelRule::optional,  0, 15, encode_alu,        0x0050},
    {"anld",    token::output,      LabelRule::optional,  0, 15, encode_alu,        0x0050},
    {"bss",     token::blank,       LabelRule::forbidden, 0, 0,  dir_segment,       0x0002},
    {"call",    token::expression,  LabelRule::optional,  0, 30, encode_call,       0x0000},
    {"clr",     token::clrcpl,      LabelRule::optional,  0, 15, encode_clr_cpl,    0x0000},
    {"cmap",    token::cmap,        LabelRule::forbidden, 0, 0,  dir_cmap,          0x0000},
    {"code",    token::blank,       LabelRule::forbidden, 0, 0,  dir_segment,       0x0000},
    {"cpl",     token::clrcpl,      LabelRule::optional,  0, 15, encode_clr_cpl,    0x0010},
    {"da",      token::accu,        LabelRule::optional,  0, 15, encode_implied,    0x0057},
    {"data",    token::blank,       LabelRule::forbidden, 0, 0,  dir_segment,       0x0001},
    {"db",      token::bytelist,    LabelRule::optional,  0, 0,  dir_db,            0x0000},
    {"dd",      token::wordlist,    LabelRule::optional,  0, 0,  dir_dw_dd,         0x0001},
    {"dec",     token::incdec,      LabelRule::optional,  0, 15, encode_inc_dec,    0x0001},
    {"dis",     token::enable,      LabelRule::optional,  0, 15, encode_en_dis,     0x0015},
    {"disable", token::enable,      LabelRule::optional,  0, 15, encode_en_dis,     0x0015},
    {"djnz",    token::djnz,        LabelRule::optional,  0, 30, encode_short_jump, 0xFFFF},
    {"ds",      token::expression,  LabelRule::optional,  0, 0,  dir_space,         0x0000},
    {"dw",      token::wordlist,    LabelRule::optional,  0, 0,  dir_dw_dd,         0x0000},
    {"else",    token::blank,       LabelRule::forbidden, 1, 0,  dir_else,          0x0000},
    {"en",      token::enable,      LabelRule::optional,  0, 15, encode_en_dis,     0x0005},
    {"enable",  token::enable,      LabelRule::optional,  0, 15, encode_en_dis,     0x0005},
    {"end",     token::optexpr,     LabelRule::forbidden, 0, 0,  dir_end,           0x0000},
    {"endif",   token::blank,       LabelRule::forbidden, 1, 0,  dir_endif,         0x0000},
    {"endm",    token::blank,       LabelRule::forbidden, 0, 0,  dir_outside_macro, 0x001B},
    {"ent0",    token::clk,         LabelRule::optional,  0, 15, encode_implied,    0x0075},
    {"equ",     token::expression,  LabelRule::required,  0, 0,  dir_equ,           0x0000},
    {"ex",      token::aluop,       LabelRule::optional,  0, 15, encode_alu,        0x0020},
    {"exd",     token::xchd,        LabelRule::optional,  0, 15, encode_xchd,       0x0000},
    {"exitm",   token::blank,       LabelRule::forbidden, 0, 0,  pop_macro_level,   0x0000},
    {"if",      token::expression,  LabelRule::forbidden, 1, 0,  dir_if,            0x0000},
    {"in",      token::input,       LabelRule::optional,  0, 30, encode_in_out,     0x0000},
    {"inc",     token::incdec,      LabelRule::optional,  0, 15, encode_inc_dec,    0x0000},
    {"include", token::text,        LabelRule::forbidden, 0, 0,  dir_include,       0x0000},
    {"ins",     token::input,       LabelRule::optional,  0, 30, encode_in_out,     0x0001},
    {"jb0",     token::expression,  LabelRule::optional,  0, 30, encode_short_jump, 0x0012},
    {"jb1",     token::expression,  LabelRule::optional,  0, 30, encode_short_jump, 0x0032},
    {"jb2",     token::expression,  LabelRule::optional,  0, 30, encode_short_jump, 0x0052},
    {"jb3",     token::expression,  LabelRule::optional,  0, 30, encode_short_jump, 0x0072},
    {"jb4",     token::expression,  LabelRule::optional,  0, 30, encode_short_jump, 0x0092},
    {"jb5",     token::expression,  LabelRule::optional,  0, 30, encode_short_jump, 0x00B2},
    {"jb6",     token::expression,  LabelRule::optional,  0, 30, encode_short_jump, 0x00D2},
    {"jb7",     token::expression,  LabelRule::optional,  0, 30, encode_short_jump, 0x00F2},
    {"jc",      token::expression,  LabelRule::optional,  0, 30, encode_short_jump, 0x00F6},
    {"jf0",     token::expression,  LabelRule::optional,  0, 30, encode_short_jump, 0x00B6},
    {"jf1",     token::expression,  LabelRule::optional,  0, 30, encode_short_jump, 0x0076},
    {"jmp",     token::jump,        LabelRule::optional,  0, 30, encode_jmp,        0x0000},
    {"jmpp",    token::jmpp,        LabelRule::optional,  0, 30, encode_jmp,        0x0001},
    {"jnc",     token::expression,  LabelRule::optional,  0, 30, encode_short_jump, 0x00E6},
    {"jni",     token::expression,  LabelRule::optional,  0, 30, encode_short_jump, 0x0086},
    {"jnt0",    token::expression,  LabelRule::optional,  0, 30, encode_short_jump, 0x0026},
    {"jnt1",    token::expression,  LabelRule::optional,  0, 30, encode_short_jump, 0x0046},
    {"jnz",     token::expression,  LabelRule::optional,  0, 30, encode_short_jump, 0x0096},
    {"jt0",     token::expression,  LabelRule::optional,  0, 30, encode_short_jump, 0x0036},
    {"jt1",     token::expression,  LabelRule::optional,  0, 30, encode_short_jump, 0x0056},
    {"jtf",     token::expression,  LabelRule::optional,  0, 30, encode_short_jump, 0x0016},
    {"jz",      token::expression,  LabelRule::optional,  0, 30, encode_short_jump, 0x00C6},
    {"ld",      token::move,        LabelRule::optional,  0, 15, encode_mov,        0x0000},
    {"list",    token::blank,       LabelRule::forbidden, 0, 0,  dir_listing,       0x0001},
    {"local",   token::blank,       LabelRule::forbidden, 0, 0,  dir_outside_macro, 0x001B},
    {"macro",   0,                  LabelRule::required,  0, 0,  dir_macro,         0x0000},
    {"memsize", token::expression,  LabelRule::forbidden, 0, 0,  dir_memsize,       0x0000},
    {"mov",     token::move,        LabelRule::optional,  0, 15, encode_mov,        0x0000},
    {"movd",    token::move,        LabelRule::optional,  0, 30, encode_mov,        0x0002},
    {"movp",    token::movp,        LabelRule::optional,  0, 30, encode_implied,    0x00A3},
    {"movp3",   token::movp,        LabelRule::optional,  0, 30, encode_implied,    0x00E3},
    {"movx",    token::move,        LabelRule::optional,  0, 30, encode_mov,        0x0001},
    {"nolist",  token::blank,       LabelRule::forbidden, 0, 0,  dir_listing,       0x0000},
    {"noopt",   token::blank,       LabelRule::forbidden, 0, 0,  dir_opt,           0xFFFF},
    {"nop",     token::optexpr,     LabelRule::optional,  0, 15, encode_nop,        0x0000},
    {"opt",     token::blank,       LabelRule::forbidden, 0, 0,  dir_opt,           0x0000},
    {"or",      token::andor,       LabelRule::optional,  0, 15, encode_alu,        0x0040},
    {"org",     token::expression,  LabelRule::optional,  0, 0,  dir_org,           0x0000},
    {"orl",     token::andor,       LabelRule::optional,  0, 15, encode_alu,        0x0040},
    {"orld",    token::output,      LabelRule::optional,  0, 15, encode_alu,        0x0040},
    {"out",     token::output,      LabelRule::optional,  0, 30, encode_in_out,     0x0003},
    {"outl",    token::output,      LabelRule::optional,  0, 30, encode_in_out,     0x0002},
    {"page",    token::optexpr,     LabelRule::forbidden, 0, 0,  dir_listing,       0x0002},
    {"ret",     token::blank,       LabelRule::optional,  0, 30, encode_implied,    0x0083},
    {"retr",    token::blank,       LabelRule::optional,  0, 30, encode_implied,    0x0093},
    {"rl",      token::accu,        LabelRule::optional,  0, 15, encode_implied,    0x00E7},
    {"rlc",     token::accu,        LabelRule::optional,  0, 15, encode_implied,    0x00F7},
    {"rr",      token::accu,        LabelRule::optional,  0, 15, encode_implied,    0x0077},
    {"rrc",     token::accu,        LabelRule::optional,  0, 15, encode_implied,    0x0067},
    {"sel",     token::select,      LabelRule::optional,  0, 15, encode_sel,        0x0000},
    {"set",     token::expression,  LabelRule::required,  0, 0,  dir_equ,           0x0001},
    {"start",   token::start,       LabelRule::optional,  0, 15, encode_strt,       0x0000},
    {"stop",    token::start,       LabelRule::optional,  0, 15, encode_implied,    0x0065},
    {"strt",    token::start,       LabelRule::optional,  0, 15, encode_strt,       0x0000},
    {"struct",  token::structClass, LabelRule::forbidden, 0, 0,  dir_struct,        0x0000},
    {"swap",    token::accu,        LabelRule::optional,  0, 15, encode_implied,    0x0047},
    {"title",   token::text,        LabelRule::forbidden, 0, 0,  dir_listing,       0x0003},
    {"xch",     token::aluop,       LabelRule::optional,  0, 15, encode_alu,        0x0020},
    {"xchd",    token::xchd,        LabelRule::optional,  0, 15, encode_xchd,       0x0000},
    {"xor",     token::aluop,       LabelRule::optional,  0, 15, encode_alu,        0x00D0},
    {"xrl",     token::aluop,       LabelRule::optional,  0, 15, encode_alu,        0x00D0},
});

/// The row of "label = expression": the same as `set`, but never found by name.
inline constexpr MnemonicEntry assignmentEntry{"", token::expression, LabelRule::required, 0, 0, dir_equ, 0x0001};

static_assert(mnemonicTable.size() == 100, "the mnemonic table has 100 named rows");

/// The row whose name equals `word` (ASCII case ignored when `ignoreCase`),
/// null when there is none; a lookup through `word_meaning`.
const MnemonicEntry* mnemonic_lookup(std::string_view word, bool ignoreCase);

}  // namespace tolva
