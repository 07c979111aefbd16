#pragma once
// The classification of a word: whether it is a keyword of the operand
// grammar, a mnemonic or directive, or both (the data and struct words), in
// one lookup, because every name the lexer reads is both a keyword candidate
// and, at the start of a statement, a mnemonic candidate. Each instruction
// set has its own words: what one set lacks is a name to the other.

#include <string_view>

#include "tolva/instruction_set.h"
#include "operand/tokens.h"

namespace tolva {

struct MnemonicEntry;

struct WordMeaning {
    Token keyword = 0;                        ///< the keyword token, or 0
    const MnemonicEntry* mnemonic = nullptr;  ///< the mnemonic table row, or null
};

/// The words of one instruction set.
struct WordTable;

const WordTable& word_table(InstructionSet set);

/// What `word` means among the words of the table, comparing exactly or,
/// with `ignoreCase`, ignoring the case of ASCII letters.
WordMeaning word_meaning(std::string_view word, bool ignoreCase, const WordTable& table);

}  // namespace tolva
