#include "statement/statement_loop.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ascii.h"
#include "assembly.h"
#include "codegen/memory_banks.h"
#include "listing/diagnostics.h"
#include "listing/listing.h"
#include "macro/macro_expansion.h"
#include "operand/label_words.h"
#include "operand/lexer.h"
#include "operand/operand_parser.h"
#include "operand/token_reader.h"
#include "statement/handler_bindings.h"
#include "statement/mnemonic_hints.h"
#include "statement/mnemonic_table.h"
#include "statement/statement_delivery.h"
#include "statement/word_lookup.h"

namespace tolva {

namespace {

/// Kind bits of a label on a machine instruction.
constexpr uint16_t machineCodeKind = 5;

bool is_end_of_line(Token token) { return token == token::newline || token == token::newline2; }

Token next_statement_token(Assembly& as) {
    Token token = next_token(as.operandContext, true);
    as.statement.fromMacro = !as.input.empty() && as.input.top().is_macro();
    return token;
}

/// Passes over the rest of a skipped line without scanning it: its tokens are
/// not the program's, and a keyword in it must not end a struct body.
void skip_line(Assembly& as, Token first) {
    if (!is_end_of_line(first)) as.lexer.pass_over_line();
}

/// Reports the error at the field of the line that starts at `field`.
void report_at(Assembly& as, const char* field, ErrorCode code) {
    as.diagnostics.point_at(field);
    as.diagnostics.report(code);
}

/// A name defined twice, or with another value in pass 2, at the line's start:
/// the label's field, or the name of `equ` and `set`.
void report_label_error(Assembly& as, ErrorCode code) {
    as.diagnostics.explain_definition_error(as.statement.labelName, code);
    report_at(as, as.input.lineBuffer.data(), code);
}

void define_label(Assembly& as) {
    StatementState& statement = as.statement;
    if (statement.labelTaken || statement.labelName.empty()) return;
    statement.labelValue = as.location.locationCounter;
    assume_bank_at(as.bankContext, as.location.locationCounter);
    ErrorCode result = as.symbols.define_symbol(statement.labelName, as.location.locationCounter, SymbolType::constant,
                                                static_cast<uint8_t>(statement.labelAttribute), as.pass.passIndex);
    if (result != ErrorCode::ok) report_label_error(as, result);
}

void run_handler(Assembly& as, const MnemonicEntry& row) {
    StatementState& statement = as.statement;
    // An error points at the operand field, or at the word of a statement that has none.
    const char* const operandField =
        row.operandClass == token::blank ? as.lexer.tokenText.data() : as.lexer.scanPosition;
    as.operands.operandField = operandField;
    if (row.operandClass != 0 && !parse_operands(as.operandContext, row.operandClass)) {
        // A failed struct definition ends with its statement: the lines
        // after the error are ordinary statements.
        as.lexer.leave_struct_body();
        return;
    }
    ErrorCode result = row.handler(as, row.argument);
    if (result != ErrorCode::ok) {
        if (statement.bytesEmitted == 0) statement.cycles = 0;
        if (result == ErrorCode::redefinition || result == ErrorCode::phaseError) report_label_error(as, result);
        else if (result != statement.deferredError) report_at(as, operandField, result);
    }
    if (statement.deferredError != ErrorCode::ok) report_at(as, operandField, statement.deferredError);
}

/// "Invalid mnemonic" for the word just read, which the GNU form names.
void report_invalid_mnemonic(Assembly& as) {
    const std::string_view word = as.lexer.tokenText;
    if (as.diagnostics.keeps_positions()) {
        as.diagnostics.set_subject("'" + std::string(word) + "'");
        if (std::optional<std::string> hint = mnemonic_hint(word, as.options.ignoreCase, as.chip)) {
            as.diagnostics.add_note(as.diagnostics.current_position(word.data()), std::move(*hint));
        }
    }
    as.diagnostics.point_at(TokenSpan{word.data(), word.size()});
    as.diagnostics.report(ErrorCode::invalidMnemonic);
}

/// The mnemonic table row of the name just read, or null.
const MnemonicEntry* mnemonic_of_token(const Assembly& as) { return as.lexer.tokenMnemonic; }

/// The macro named `name`, or null.
const Symbol* macro_named(Assembly& as, std::string_view name) {
    const Symbol* symbol = as.symbols.find_symbol(name).node;
    return symbol != nullptr && symbol->type == SymbolType::macro ? symbol : nullptr;
}

/// Starts the expansion of `macro`, whose arguments are the rest of the line.
void expand_macro(Assembly& as, const Symbol& macro) {
    std::string arguments = collect_arguments(as.lexer.scanPosition);
    as.lexer.scanPosition = LexerState::emptyText;
    push_macro_level(as.expansions, macro.name, macro.macroBody, std::move(arguments));
}

/// Starts the expansion when the word names a macro; true when it did.
bool call_macro(Assembly& as) {
    const Symbol* macro = macro_named(as, as.lexer.tokenText);
    if (macro == nullptr) return false;
    expand_macro(as, *macro);
    return true;
}

/// The directive `cpu` in any letter case: the word is new, so its case is
/// free of the "-i" rule that the older words keep.
const MnemonicEntry* word_of_any_case(const Assembly& as) {
    const MnemonicEntry* row = mnemonic_lookup(as.lexer.tokenText, true, *as.lexer.words);
    return row != nullptr && row->handler == dir_cpu ? row : nullptr;
}

/// The row of the word just read as a mnemonic, or null after reporting
/// "Invalid mnemonic".
const MnemonicEntry* row_or_report(Assembly& as, const MnemonicEntry* row) {
    if (row == nullptr) row = word_of_any_case(as);
    if (row == nullptr) report_invalid_mnemonic(as);
    return row;
}

/// What follows the label of a statement: the row to assemble, or nothing
/// when the statement ends here (the label is still defined). A macro call
/// after the label starts its expansion; the label takes the location before
/// any byte of it.
const MnemonicEntry* read_after_label(Assembly& as) {
    Token token = next_token(as.operandContext, true);
    if (token == token::colon) token = next_token(as.operandContext, true);
    if (is_end_of_line(token)) return nullptr;
    if (token < 0) {
        as.diagnostics.report(ErrorCode::invalidFormat);
        return nullptr;
    }
    if (token == token::equal) return &assignmentEntry;
    if (token == token::identifier) {
        // No macro has the name of a reserved word: those need no symbol lookup.
        const MnemonicEntry* row = mnemonic_of_token(as);
        if (reserves_word(row)) return row;
        if (call_macro(as)) return nullptr;
        return row_or_report(as, row);
    }
    as.diagnostics.report(ErrorCode::invalidMnemonic);
    return nullptr;
}

/// Whether a colon comes next on the line, after any blanks.
bool colon_follows(const char* p) { return *ascii::skip_blanks(p) == ':'; }

/// Takes the name in the first column as the statement's label. A name of more than 31 characters
/// that runs into a mnemonic without a colon ("<31 characters>nop") was a label of 31 characters and
/// that mnemonic, and still is; with a colon that reading was an error, so the name is whole.
void take_label(Assembly& as) {
    const std::string_view name = as.lexer.tokenText;
    const auto tail_reserves_word = [&] {
        const WordMeaning tail = word_meaning(name.substr(classicNameLength), as.options.ignoreCase, *as.lexer.words);
        return reserves_word(tail.mnemonic);
    };
    if (name.size() > classicNameLength && !colon_follows(as.lexer.scanPosition) && tail_reserves_word()) {
        as.lexer.shorten_name(classicNameLength);
    }
    as.statement.labelName = as.lexer.tokenText;
}

/// A word of more than 31 characters that is no mnemonic and no macro, but whose first 31 characters
/// name a macro, was a call of that macro, the rest of the word starting its arguments, and still is.
bool call_macro_named_by_first_characters(Assembly& as) {
    const std::string_view word = as.lexer.tokenText;
    if (word.size() <= classicNameLength) return false;
    const Symbol* macro = macro_named(as, word.substr(0, classicNameLength));
    if (macro == nullptr) return false;
    as.lexer.shorten_name(classicNameLength);
    expand_macro(as, *macro);
    return true;
}

/// Whether the row is a conditional directive, which skipped blocks process
/// too; a word that is not reserved is not one where it names a macro.
bool is_conditional_directive(Assembly& as, const MnemonicEntry* row) {
    if (row == nullptr || row->conditional == 0) return false;
    return row->reserved || macro_named(as, as.lexer.tokenText) == nullptr;
}

/// Checks the label rule and the segment, then parses and assembles.
void assemble_row(Assembly& as, const MnemonicEntry& row) {
    StatementState& statement = as.statement;
    bool hasLabel = !statement.labelName.empty();
    if (row.labelRule == LabelRule::forbidden && hasLabel) {
        report_at(as, as.input.lineBuffer.data(), ErrorCode::noLabelAllowed);
        return;
    }
    if (row.labelRule == LabelRule::required && !hasLabel) {
        as.diagnostics.report(ErrorCode::labelMustBePresent);
        return;
    }
    if (row.operandClass == token::structClass) as.lexer.enter_struct_body();
    statement.conditionalStatement = row.conditional != 0;
    if (!row.instruction.empty()) {
        statement.labelAttribute = static_cast<uint16_t>(statement.labelAttribute + machineCodeKind);
        if (as.location.currentSegment == segment::bss) {
            as.diagnostics.report(ErrorCode::onlyDataInBss);
            define_label(as);
            return;
        }
        statement.machineInstruction = true;
    }
    run_handler(as, row);
    define_label(as);
}

/// Whether the mnemonic's word may be a label before a colon: any but the
/// conditional directives, which skipped blocks read in the first column too,
/// and `endm` and `local`, which a macro body reads in the first column.
bool mnemonic_may_be_label(const MnemonicEntry& row) {
    return row.conditional == 0 && row.name != "endm" && row.name != "local";
}

bool is_keyword(Token token) { return token >= token::firstKeyword && token <= token::lastKeyword; }

/// Whether the first token is a reserved word in the first column that a colon
/// makes a label: a mnemonic or directive (`start:`, `title:`) or a keyword
/// (`timer:`, `counter:`).
bool is_reserved_word_label(Assembly& as, Token first) {
    const LexerState& lexer = as.lexer;
    if (first == token::identifier) {
        if (!reserves_word(lexer.tokenMnemonic) || !mnemonic_may_be_label(*lexer.tokenMnemonic)) return false;
    } else if (!is_keyword(first) || !keyword_may_be_label(first)) {
        return false;
    }
    return colon_follows(lexer.scanPosition);
}

/// "Expecting label or opcode"; in the GNU form a register name before a colon is named as such.
void report_not_a_statement(Assembly& as, Token first) {
    if (as.diagnostics.keeps_positions() && is_keyword(first) && as.lexer.tokenAtLineStart &&
        colon_follows(as.lexer.scanPosition)) {
        as.diagnostics.set_subject("'" + std::string(as.lexer.tokenText) + "' is a register name, not a label");
    }
    // The statement's first token is at fault.
    as.diagnostics.point_at(as.lexer.token_span());
    as.diagnostics.report(ErrorCode::expectingLabelOrOpcode);
}

/// A reserved word may be a label, but not a macro's name: the macro would hide the word.
void refuse_reserved_macro_name(Assembly& as) {
    if (as.diagnostics.keeps_positions()) {
        as.diagnostics.set_subject("'" + std::string(as.statement.labelName) + "' is a reserved word, not a macro name");
    }
    report_at(as, as.input.lineBuffer.data(), ErrorCode::opcodeAsLabel);
}

/// Steps 1 to 13 of one statement, with its first token in hand.
void assemble_statement(Assembly& as, Token first) {
    if (is_end_of_line(first)) return;
    const bool reservedLabel = as.lexer.tokenAtLineStart && is_reserved_word_label(as, first);
    const bool isName = first == token::identifier || reservedLabel;
    const bool inColumnOne = isName && as.lexer.tokenAtLineStart;
    const MnemonicEntry* row = isName && !reservedLabel ? mnemonic_of_token(as) : nullptr;
    // A word that is not reserved is a label in the first column.
    if (inColumnOne && row != nullptr && !row->reserved) row = nullptr;
    const bool active = as.conditionals.active();
    // A conditional directive in the first column is refused in skipped
    // blocks too: taken as a label it would leave the block open.
    if (inColumnOne && row != nullptr && (active || row->conditional != 0)) {
        as.diagnostics.report(ErrorCode::opcodeAsLabel);
        return;
    }
    if (!active && !is_conditional_directive(as, row)) {
        skip_line(as, first);
        return;
    }
    if (!isName) {
        report_not_a_statement(as, first);
        return;
    }
    if (inColumnOne) {
        take_label(as);
        row = read_after_label(as);
        if (row == nullptr) {
            define_label(as);
            return;
        }
        if (reservedLabel && row->handler == bound<dir_macro>) {
            refuse_reserved_macro_name(as);
            return;
        }
    } else if (call_macro(as)) {
        return;
    } else if (row == nullptr) {
        if (call_macro_named_by_first_characters(as)) return;
        row = row_or_report(as, nullptr);
        if (row == nullptr) return;
    }
    assemble_row(as, *row);
}

/// Step 14: check the statement's code against the memory banks, hand the
/// statement to the debug file and the listing, advance
/// the location counter, reset.
void finish_statement(Assembly& as) {
    finish_statement_banks(as.bankContext);
    deliver_statement(as);
    as.location.locationCounter = static_cast<uint16_t>(as.location.locationCounter + as.statement.bytesEmitted);
    as.statement.reset(as.location.currentSegment);
    as.values.clear();
}

}  // namespace

void run_statement_loop(Assembly& as) {
    // Every statement starts from an empty value stack; finish_statement leaves it so.
    as.values.clear();
    for (Token token = next_statement_token(as); token != token::endOfInput; token = next_statement_token(as)) {
        assemble_statement(as, token);
        finish_statement(as);
    }
    const ConditionalState& conditionals = as.conditionals;
    if (conditionals.condDepth != 0 && !as.pass.stoppedAtLineLimit) {
        if (as.diagnostics.keeps_positions()) {
            as.diagnostics.set_position(conditionals.openedAt[static_cast<size_t>(conditionals.condDepth)]);
        }
        as.diagnostics.report(ErrorCode::ifWithoutEndif);
    }
}

}  // namespace tolva
