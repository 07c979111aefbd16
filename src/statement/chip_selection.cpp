/*
 * Puts a chip in force, either from the options at the start of a pass or from a `cpu` statement.
 * Both ways end in select_chip, which changes the instruction set, the name and the lexer's word
 * table together so that they agree. A refused statement leaves the current chip in force.
 */
#include "statement/chip_selection.h"

#include <string>
#include <string_view>

#include "ascii.h"
#include "assembly.h"
#include "isa/chips.h"
#include "operand/lexer.h"
#include "operand/token_reader.h"
#include "statement/word_lookup.h"

namespace tolva {

namespace {

void select_chip(Assembly& as, InstructionSet instructionSet, std::string_view name, uint16_t memorySize) {
    as.chip.instructionSet = instructionSet;
    as.chip.name = name;
    as.lexer.words = &word_table(instructionSet);
    if (!as.location.memorySizeSet) as.location.memoryLimit = memorySize;
}

bool is_end_of_line(Token token) { return token == token::newline || token == token::newline2; }

/// The names `cpu` takes, for the GNU form of an unknown one.
std::string known_names() {
    std::string names;
    for (const isa::Chip& chip : isa::chips()) {
        for (const std::string_view name : {chip.name, chip.twins[0], chip.twins[1]}) {
            if (!name.empty()) names.append(names.empty() ? "" : ", ").append(name);
        }
    }
    return names;
}

// The list of known names is built only when the diagnostics keep positions; the error code is the
// same either way.
ErrorCode refuse_name(Assembly& as, std::string_view name) {
    if (as.diagnostics.keeps_positions()) {
        const std::string given = name.empty() ? "no chip named" : "'" + std::string(name) + "' is no chip";
        as.diagnostics.set_subject(given + "; known: " + known_names());
    }
    return ErrorCode::invalidFormat;
}

}  // namespace

void select_start_chip(Assembly& as) {
    const AssemblerOptions& options = as.options;
    select_chip(as, options.instructionSet, options.cpuName, options.memorySize);
}

ErrorCode dir_cpu(Assembly& as, uint16_t) {
    // The name is scanned character by character, so one made of digits, such as 8048, stays text.
    const char* const start = ascii::skip_blanks(as.lexer.scanPosition);
    const char* end = start;
    while (ascii::is_letter(*end) || ascii::is_digit(*end)) ++end;
    const std::string_view name(start, static_cast<size_t>(end - start));
    // The lexer has to resume after the name, because the check for the end of the line reads its
    // next token from here.
    as.lexer.scanPosition = end;
    const isa::Chip* chip = isa::find_chip(name);
    if (chip == nullptr) return refuse_name(as, name);
    if (!is_end_of_line(next_token(as.operandContext, true))) return ErrorCode::invalidFormat;
    select_chip(as, chip->instructionSet, isa::spelling_of(*chip, name), chip->addressSpace);
    return ErrorCode::ok;
}

}  // namespace tolva
