#pragma once
// The classification of a word: whether it is a keyword of the operand
// grammar, a mnemonic or directive, or both (the data and struct words), in
// one lookup, because every name the lexer reads is both a keyword candidate
// and, at the start of a statement, a mnemonic candidate.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "operand/tokens.h"

namespace tolva {

struct MnemonicEntry;

struct WordMeaning {
    Token keyword = 0;                        ///< the keyword token, or 0
    const MnemonicEntry* mnemonic = nullptr;  ///< the mnemonic table row, or null
};

/// What `word` means, comparing exactly or, with `ignoreCase`, ignoring the
/// case of ASCII letters.
WordMeaning word_meaning(std::string_view word, bool ignoreCase);

/// Longest keyword or mnemonic.
inline constexpr size_t longestWord = 7;

/// For each first byte: bit n when a keyword or mnemonic of n characters
/// begins with it, bit 8 + n when one does ignoring case.
extern const std::array<uint16_t, 256> wordShapes;

/// False when no keyword or mnemonic has the first byte and the length of
/// `word` (a non-empty name), so that `word_meaning` would find nothing: a
/// test cheap enough to make before every lookup of a name.
inline bool may_be_word(std::string_view word, bool ignoreCase) {
    if (word.size() > longestWord) return false;
    const unsigned shapes = wordShapes[static_cast<unsigned char>(word[0])];
    return ((shapes >> (word.size() + (ignoreCase ? 8 : 0))) & 1u) != 0;
}

}  // namespace tolva
