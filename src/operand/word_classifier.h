#pragma once
// What a word means, as the lexer asks it of the words of the run's
// instruction set: whether it is a keyword of the operand grammar, a mnemonic
// or directive, or both (the data and struct words), in one lookup, because
// every name the lexer reads is both a keyword candidate and, at the start of
// a statement, a mnemonic candidate. The statement layer owns the mnemonic
// table and hands the lexer its words through this interface.

#include <string_view>

#include "operand/tokens.h"

namespace tolva {

/// A row of the statement layer's mnemonic table: the lexer only carries it to the statement loop.
struct MnemonicEntry;

struct WordMeaning {
    Token keyword = 0;                        ///< the keyword token, or 0
    const MnemonicEntry* mnemonic = nullptr;  ///< the mnemonic table row, or null
};

class WordClassifier {
  public:
    /// What `word` means, comparing exactly or, with `ignoreCase`, ignoring the case of ASCII letters.
    virtual WordMeaning meaning(std::string_view word, bool ignoreCase) const = 0;

  protected:
    constexpr WordClassifier() = default;
    ~WordClassifier() = default;
};

}  // namespace tolva
