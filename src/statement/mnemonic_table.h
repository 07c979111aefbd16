/*
 * Maps each operation word to what is needed to assemble its statement, as constant data built at
 * compile time. A word is looked up to get its row, and the row then governs the whole statement:
 * whether it counts inside skipped lines, how its label is treated, which operand parse starts,
 * and which handler runs with which argument. Synonyms are full rows that repeat the instruction,
 * handler and argument of another, as `and` does for `anl`, so a change to one must be made to its
 * twin as well. Related words often share one handler and are told apart by the argument.
 */
#pragma once
// The mnemonic table: every instruction mnemonic, its synonyms and every
// directive, with the operand class the parser applies, the label rule, the
// instruction of the family it writes and the handler that assembles the statement.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "codegen/data_directives.h"
#include "codegen/encoders.h"
#include "codegen/instruction_forms.h"
#include "codegen/segments.h"
#include "codegen/structs.h"
#include "listing/listing_directives.h"
#include "listing/report_directives.h"
#include "macro/macro_directives.h"
#include "operand/tokens.h"
#include "statement/chip_selection.h"
#include "statement/handler_bindings.h"
#include "statement/include_directive.h"
#include "tolva/error_code.h"

namespace tolva {

/// The operation that assembles a statement: called with its row's argument, returns ok or an error.
using Handler = ErrorCode (*)(Assembly& as, uint16_t argument);

/// Whether a statement may or must carry a label.
enum class LabelRule : uint8_t {
    // Found on directives only: no row that names an instruction has this rule. Not every
    // directive has it, though. `db`, `dd`, `dw`, `ds` and `org` take a label, since a program may
    // want a name for the place they fill or set, while `align`, the segment words and the
    // conditional words refuse one. A new directive therefore needs a deliberate choice here.
    forbidden = 0,  ///< a label is refused with "No label allowed"
    // Every row that names an instruction has this rule, and so do `db`, `dd`, `dw`, `ds` and
    // `org`. A handler that takes the label over has to empty the statement's label name, as
    // `LoopMacroHost::take_label` does: it returns a copy and leaves the name empty, and a record
    // made of the statement after that says it has no label.
    optional = 1,   ///< a label is defined with the location counter unless the handler takes it over
    // Used where the label is the very name being defined and not a mark for an address: `equ`,
    // `set` and `macro`, and the assignment row below the table. Without a label these statements
    // would have nothing to define. `equ` and `set` share `dir_equ` and this rule, and only the
    // argument tells a constant from a variable.
    required = 2,   ///< a missing label is refused with "Label must be present"
};

/// One row of the mnemonic table.
struct MnemonicEntry {
    // The rows stand in ascending byte order of this field, so `addc` follows `add`, and `movp3`
    // comes between `movp` and `movx`. Put a new row in its place in that order, because nothing
    // in this header checks it. The names have to stay in lower case: `name_compare` folds A to Z
    // to a to z when case is ignored, so `ADC` then equals `adc`, and with case respected the two
    // differ.
    std::string_view name;  ///< the operation word, lower-case letters and digits; empty for the assignment row
    // Besides `macro`, the value 0 stands on `cpu`, `ifdef`, `ifndef`, `irp` and `irpc`, whose
    // words are not an ordinary operand expression. The class can be what separates two rows:
    // `anl` and `anld` pass the same argument to the same handler, but one starts with
    // `token::andor` and the other with `token::output`; `orl` and `orld` differ in the same way.
    // As the rows are brace-initialised, a token constant too large for eight bits does not
    // compile.
    uint8_t operandClass;   ///< the statement-class token that starts the operand parse; 0: not parsed (macro)
    // The rule belongs to the word and cannot be worked out from the handler. `ds` and `align`
    // both go to `dir_space`, yet `ds` may carry a label and `align` may not. When a word is added
    // to an existing handler, choose its rule by what a label on that word would mean, and do not
    // simply copy it from the neighbouring row.
    LabelRule labelRule;
    // Set on six rows: `if`, `ifdef`, `ifndef`, `elseif`, `else` and `endif`. Skipping can end
    // only if the words that close or switch a block are still seen, so with 0 on `endif` a false
    // condition would swallow the rest of the source. The opening words need it too: if an `if`
    // inside skipped lines went unnoticed, its `endif` would be taken for the end of the outer
    // block. Macro and repetition words have 0 and are skipped like any instruction.
    uint8_t conditional;    ///< 1: processed even while conditional assembly skips lines
    /// The instruction the row writes, as the instruction table names it ("addc" for adc, "jb%b" for
    /// jb0 to jb7); empty for directives and data. Its forms give the chips that have the word.
    std::string_view instruction;
    // A plain function pointer, which lets the whole table be a compile-time constant; a callable
    // that carries state would not fit. `dir_cpu` and `dir_include` are named directly, and the
    // other handlers go through `bound<...>`, which has to give a function of this same signature.
    // A result of ok does not prove that the statement did its work: `dir_include` also returns it
    // after reporting a clash with an output file, or when opening a source file has failed and
    // was already reported.
    Handler handler;
    // The number has meaning only to the handler in the same row, so it must change together with
    // the handler. For the bit jumps it is computed: `jb5` passes `jb0 + 5`, and `jb0` itself
    // passes the base. For `endm`, `endr` and `local` it is an error code packed by
    // `error_argument`, which `dir_outside_macro` casts back and returns as its result.
    // `dir_include` ignores its argument, and its row passes 0x0000.
    uint16_t argument;      ///< opcode or variant (named in the handler's header) passed to the handler
    /// false for a directive added after programs could use its word as a name: such a word in the
    /// first column is a label, as before, and a macro of that name is called, as before.
    bool reserved = true;
};

/// The named rows; `mnemonic_lookup` finds them by name.
inline constexpr auto mnemonicTable = std::to_array<MnemonicEntry>({
    // name, operand class, label rule, conditional, instruction, handler, argument[, reserved]
    {"adc",     token::aluop,       LabelRule::optional,  0, "addc", bound<encode_alu>, instruction_forms::alu_group::addc},
    {"add",     token::aluop,       LabelRule::optional,  0, "add", bound<encode_alu>, instruction_forms::alu_group::add},
    {"addc",    token::aluop,       LabelRule::optional,  0, "addc", bound<encode_alu>, instruction_forms::alu_group::addc},
    {"align",   token::optexpr,     LabelRule::forbidden, 0, "",  bound<dir_space>,  space_kind::align},
    {"and",     token::andor,       LabelRule::optional,  0, "anl", bound<encode_alu>, instruction_forms::alu_group::anl},
    {"anl",     token::andor,       LabelRule::optional,  0, "anl", bound<encode_alu>, instruction_forms::alu_group::anl},
    {"anld",    token::output,      LabelRule::optional,  0, "anld", bound<encode_alu>, instruction_forms::alu_group::anl},
    {"assert",  token::cmap,        LabelRule::forbidden, 0, "",  bound<dir_assert>,        0x0000, false},
    {"bss",     token::blank,       LabelRule::forbidden, 0, "",  bound<dir_segment>, segment::bss},
    {"call",    token::expression,  LabelRule::optional,  0, "call", bound<encode_call>, 0x0000},
    {"clr",     token::clrcpl,      LabelRule::optional,  0, "clr", bound<encode_clr_cpl>, bit_operation::clr},
    {"cmap",    token::cmap,        LabelRule::forbidden, 0, "",  bound<dir_cmap>,   0x0000},
    {"code",    token::blank,       LabelRule::forbidden, 0, "",  bound<dir_segment>, segment::code},
    {"cpl",     token::clrcpl,      LabelRule::optional,  0, "cpl", bound<encode_clr_cpl>, bit_operation::cpl},
    {"cpu",     0,                  LabelRule::forbidden, 0, "",  dir_cpu,           0x0000, false},
    {"da",      token::accu,        LabelRule::optional,  0, "da", bound<encode_implied>, instruction_forms::implied::da},
    {"data",    token::blank,       LabelRule::forbidden, 0, "",  bound<dir_segment>, segment::data},
    {"db",      token::bytelist,    LabelRule::optional,  0, "",  bound<dir_db>,     0x0000},
    {"dd",      token::wordlist,    LabelRule::optional,  0, "",  bound<dir_dw_dd>,  data_width::doubleWord},
    {"dec",     token::incdec,      LabelRule::optional,  0, "dec", bound<encode_inc_dec>, inc_dec::dec},
    {"dis",     token::enable,      LabelRule::optional,  0, "dis", bound<encode_en_dis>, instruction_forms::enable_disable::dis},
    {"disable", token::enable,      LabelRule::optional,  0, "dis", bound<encode_en_dis>, instruction_forms::enable_disable::dis},
    {"djnz",    token::djnz,        LabelRule::optional,  0, "djnz", bound<encode_short_jump>, instruction_forms::conditional_jump::djnz},
    {"ds",      token::expression,  LabelRule::optional,  0, "",  bound<dir_space>,  space_kind::reserve},
    {"dw",      token::wordlist,    LabelRule::optional,  0, "",  bound<dir_dw_dd>,  data_width::word},
    {"else",    token::blank,       LabelRule::forbidden, 1, "",  bound<dir_else>,          0x0000},
    {"elseif",  token::expression,  LabelRule::forbidden, 1, "",  bound<dir_elseif>,        0x0000, false},
    {"en",      token::enable,      LabelRule::optional,  0, "en", bound<encode_en_dis>, instruction_forms::enable_disable::en},
    {"enable",  token::enable,      LabelRule::optional,  0, "en", bound<encode_en_dis>, instruction_forms::enable_disable::en},
    {"end",     token::optexpr,     LabelRule::forbidden, 0, "",  bound<dir_end>,    0x0000},
    {"endif",   token::blank,       LabelRule::forbidden, 1, "",  bound<dir_endif>,         0x0000},
    {"endm",    token::blank,       LabelRule::forbidden, 0, "",  bound<dir_outside_macro>, error_argument(ErrorCode::outsideMacro)},
    {"endr",    token::blank,       LabelRule::forbidden, 0, "",  bound<dir_outside_macro>, error_argument(ErrorCode::outsideMacro), false},
    {"ent0",    token::clk,         LabelRule::optional,  0, "ent0", bound<encode_implied>, instruction_forms::implied::ent0},
    {"equ",     token::expression,  LabelRule::required,  0, "",  bound<dir_equ>,    named_value::constant},
    {"error",   token::text,        LabelRule::forbidden, 0, "",  bound<dir_report>,        report_kind::error, false},
    {"ex",      token::aluop,       LabelRule::optional,  0, "xch", bound<encode_alu>, instruction_forms::alu_group::xch},
    {"exd",     token::xchd,        LabelRule::optional,  0, "xchd", bound<encode_xchd>, 0x0000},
    {"exitm",   token::blank,       LabelRule::forbidden, 0, "",  bound<dir_exitm>,         0x0000},
    {"idl",     token::blank,       LabelRule::optional,  0, "idl", bound<encode_implied>, instruction_forms::implied::idl},
    {"if",      token::expression,  LabelRule::forbidden, 1, "",  bound<dir_if>,            0x0000},
    {"ifdef",   0,                  LabelRule::forbidden, 1, "",  bound<dir_ifdef>,         defined_test::ifdef, false},
    {"ifndef",  0,                  LabelRule::forbidden, 1, "",  bound<dir_ifdef>,         defined_test::ifndef, false},
    {"in",      token::input,       LabelRule::optional,  0, "in", bound<encode_in_out>, port_transfer::in},
    {"inc",     token::incdec,      LabelRule::optional,  0, "inc", bound<encode_inc_dec>, inc_dec::inc},
    {"include", token::text,        LabelRule::forbidden, 0, "",  dir_include,       0x0000},
    {"ins",     token::input,       LabelRule::optional,  0, "ins", bound<encode_in_out>, port_transfer::ins},
    {"irp",     0,                  LabelRule::forbidden, 0, "",  bound<dir_irp>,           repetition_kind::perArgument, false},
    {"irpc",    0,                  LabelRule::forbidden, 0, "",  bound<dir_irp>,           repetition_kind::perCharacter, false},
    {"jb0",     token::expression,  LabelRule::optional,  0, "jb%b", bound<encode_short_jump>, instruction_forms::conditional_jump::jb0},
    {"jb1",     token::expression,  LabelRule::optional,  0, "jb%b", bound<encode_short_jump>, instruction_forms::conditional_jump::jb0 + 1},
    {"jb2",     token::expression,  LabelRule::optional,  0, "jb%b", bound<encode_short_jump>, instruction_forms::conditional_jump::jb0 + 2},
    {"jb3",     token::expression,  LabelRule::optional,  0, "jb%b", bound<encode_short_jump>, instruction_forms::conditional_jump::jb0 + 3},
    {"jb4",     token::expression,  LabelRule::optional,  0, "jb%b", bound<encode_short_jump>, instruction_forms::conditional_jump::jb0 + 4},
    {"jb5",     token::expression,  LabelRule::optional,  0, "jb%b", bound<encode_short_jump>, instruction_forms::conditional_jump::jb0 + 5},
    {"jb6",     token::expression,  LabelRule::optional,  0, "jb%b", bound<encode_short_jump>, instruction_forms::conditional_jump::jb0 + 6},
    {"jb7",     token::expression,  LabelRule::optional,  0, "jb%b", bound<encode_short_jump>, instruction_forms::conditional_jump::jb0 + 7},
    {"jc",      token::expression,  LabelRule::optional,  0, "jc", bound<encode_short_jump>, instruction_forms::conditional_jump::jc},
    {"jf0",     token::expression,  LabelRule::optional,  0, "jf0", bound<encode_short_jump>, instruction_forms::conditional_jump::jf0},
    {"jf1",     token::expression,  LabelRule::optional,  0, "jf1", bound<encode_short_jump>, instruction_forms::conditional_jump::jf1},
    {"jmp",     token::jump,        LabelRule::optional,  0, "jmp", bound<encode_jmp>, jump_variant::jmp},
    {"jmpp",    token::jmpp,        LabelRule::optional,  0, "jmpp", bound<encode_jmp>, jump_variant::jmpp},
    {"jnc",     token::expression,  LabelRule::optional,  0, "jnc", bound<encode_short_jump>, instruction_forms::conditional_jump::jnc},
    {"jni",     token::expression,  LabelRule::optional,  0, "jni", bound<encode_short_jump>, instruction_forms::conditional_jump::jni},
    {"jnibf",   token::expression,  LabelRule::optional,  0, "jnibf", bound<encode_short_jump>, instruction_forms::conditional_jump::jnibf},
    {"jnt0",    token::expression,  LabelRule::optional,  0, "jnt0", bound<encode_short_jump>, instruction_forms::conditional_jump::jnt0},
    {"jnt1",    token::expression,  LabelRule::optional,  0, "jnt1", bound<encode_short_jump>, instruction_forms::conditional_jump::jnt1},
    {"jnz",     token::expression,  LabelRule::optional,  0, "jnz", bound<encode_short_jump>, instruction_forms::conditional_jump::jnz},
    {"jobf",    token::expression,  LabelRule::optional,  0, "jobf", bound<encode_short_jump>, instruction_forms::conditional_jump::jobf},
    {"jt0",     token::expression,  LabelRule::optional,  0, "jt0", bound<encode_short_jump>, instruction_forms::conditional_jump::jt0},
    {"jt1",     token::expression,  LabelRule::optional,  0, "jt1", bound<encode_short_jump>, instruction_forms::conditional_jump::jt1},
    {"jtf",     token::expression,  LabelRule::optional,  0, "jtf", bound<encode_short_jump>, instruction_forms::conditional_jump::jtf},
    {"jz",      token::expression,  LabelRule::optional,  0, "jz", bound<encode_short_jump>, instruction_forms::conditional_jump::jz},
    {"ld",      token::move,        LabelRule::optional,  0, "mov", bound<encode_mov>, move_variant::mov},
    {"list",    token::blank,       LabelRule::forbidden, 0, "",  bound<dir_listing>,       listing_control::list},
    {"local",   token::blank,       LabelRule::forbidden, 0, "",  bound<dir_outside_macro>, error_argument(ErrorCode::outsideMacro)},
    {"macro",   0,                  LabelRule::required,  0, "",  bound<dir_macro>,         0x0000},
    {"memsize", token::expression,  LabelRule::forbidden, 0, "",  bound<dir_memsize>, 0x0000},
    {"message", token::text,        LabelRule::forbidden, 0, "",  bound<dir_report>,        report_kind::message, false},
    {"mov",     token::move,        LabelRule::optional,  0, "mov", bound<encode_mov>, move_variant::mov},
    {"movd",    token::move,        LabelRule::optional,  0, "movd", bound<encode_mov>, move_variant::movd},
    {"movp",    token::movp,        LabelRule::optional,  0, "movp", bound<encode_implied>, instruction_forms::implied::movp},
    {"movp3",   token::movp,        LabelRule::optional,  0, "movp3", bound<encode_implied>, instruction_forms::implied::movp3},
    {"movx",    token::move,        LabelRule::optional,  0, "movx", bound<encode_mov>, move_variant::movx},
    {"nolist",  token::blank,       LabelRule::forbidden, 0, "",  bound<dir_listing>,       listing_control::nolist},
    {"noopt",   token::blank,       LabelRule::forbidden, 0, "",  bound<dir_opt>,    optimization::off},
    {"nop",     token::optexpr,     LabelRule::optional,  0, "nop", bound<encode_nop>, 0x0000},
    {"opt",     token::blank,       LabelRule::forbidden, 0, "",  bound<dir_opt>,    optimization::on},
    {"or",      token::andor,       LabelRule::optional,  0, "orl", bound<encode_alu>, instruction_forms::alu_group::orl},
    {"org",     token::expression,  LabelRule::optional,  0, "",  bound<dir_org>,    0x0000},
    {"orl",     token::andor,       LabelRule::optional,  0, "orl", bound<encode_alu>, instruction_forms::alu_group::orl},
    {"orld",    token::output,      LabelRule::optional,  0, "orld", bound<encode_alu>, instruction_forms::alu_group::orl},
    {"out",     token::output,      LabelRule::optional,  0, "out", bound<encode_in_out>, port_transfer::out},
    {"outl",    token::output,      LabelRule::optional,  0, "outl", bound<encode_in_out>, port_transfer::outl},
    {"page",    token::optexpr,     LabelRule::forbidden, 0, "",  bound<dir_listing>,       listing_control::page},
    {"rad",     token::blank,       LabelRule::optional,  0, "rad", bound<encode_implied>, instruction_forms::implied::rad},
    {"rept",    token::expression,  LabelRule::forbidden, 0, "",  bound<dir_rept>,          0x0000, false},
    {"ret",     token::blank,       LabelRule::optional,  0, "ret", bound<encode_return>, instruction_forms::implied::ret},
    {"reti",    token::blank,       LabelRule::optional,  0, "reti", bound<encode_return>, instruction_forms::implied::reti},
    {"retr",    token::blank,       LabelRule::optional,  0, "retr", bound<encode_return>, instruction_forms::implied::retr},
    {"rl",      token::accu,        LabelRule::optional,  0, "rl", bound<encode_implied>, instruction_forms::implied::rl},
    {"rlc",     token::accu,        LabelRule::optional,  0, "rlc", bound<encode_implied>, instruction_forms::implied::rlc},
    {"rr",      token::accu,        LabelRule::optional,  0, "rr", bound<encode_implied>, instruction_forms::implied::rr},
    {"rrc",     token::accu,        LabelRule::optional,  0, "rrc", bound<encode_implied>, instruction_forms::implied::rrc},
    {"sel",     token::select,      LabelRule::optional,  0, "sel", bound<encode_sel>, 0x0000},
    {"set",     token::expression,  LabelRule::required,  0, "",  bound<dir_equ>,    named_value::variable},
    {"start",   token::start,       LabelRule::optional,  0, "strt", bound<encode_strt>, 0x0000},
    {"stop",    token::start,       LabelRule::optional,  0, "stop", bound<encode_implied>, instruction_forms::implied::stop},
    {"strt",    token::start,       LabelRule::optional,  0, "strt", bound<encode_strt>, 0x0000},
    {"struct",  token::structClass, LabelRule::forbidden, 0, "",  bound<dir_struct>, 0x0000},
    {"swap",    token::accu,        LabelRule::optional,  0, "swap", bound<encode_implied>, instruction_forms::implied::swap},
    {"title",   token::text,        LabelRule::forbidden, 0, "",  bound<dir_listing>,       listing_control::title},
    {"warning", token::text,        LabelRule::forbidden, 0, "",  bound<dir_report>,        report_kind::warning, false},
    {"xch",     token::aluop,       LabelRule::optional,  0, "xch", bound<encode_alu>, instruction_forms::alu_group::xch},
    {"xchd",    token::xchd,        LabelRule::optional,  0, "xchd", bound<encode_xchd>, 0x0000},
    {"xor",     token::aluop,       LabelRule::optional,  0, "xrl", bound<encode_alu>, instruction_forms::alu_group::xrl},
    {"xrl",     token::aluop,       LabelRule::optional,  0, "xrl", bound<encode_alu>, instruction_forms::alu_group::xrl},
});

/// The row of "label = expression": the same as `set`, but never found by name.
inline constexpr MnemonicEntry assignmentEntry{"", token::expression, LabelRule::required, 0, "", bound<dir_equ>,
                                               named_value::variable};

// `std::to_array` takes the size from the list, so without this check a row lost or doubled in an
// edit would compile unnoticed. Adding one word means raising the number to 118 here and in the
// message. The assignment row is a separate object and is not counted. Only the number of rows is
// tested: two rows with the same name, or rows out of order, would pass.
static_assert(mnemonicTable.size() == 117, "the mnemonic table has 117 named rows");

/// Whether the row's word may not be a label in the first column.
constexpr bool reserves_word(const MnemonicEntry* row) { return row != nullptr && row->reserved; }

// Declared only, because the lookup below takes it by reference and needs no definition; this
// keeps the classifier's header out of every file that includes the table. The classifier passed
// in decides which chip's words count, so one word can give a row with one classifier and null
// with another. `mnemonic_hint` relies on that when it tries a word against each instruction set
// in turn. A null result may go straight to `reserves_word`, which answers false for it.
class WordClassifier;

/// The row whose name equals `word` (ASCII case ignored when `ignoreCase`)
/// among the words of the table's instruction set, null when there is none; a lookup
/// through `word_meaning`.
const MnemonicEntry* mnemonic_lookup(std::string_view word, bool ignoreCase, const WordClassifier& table);

}  // namespace tolva
