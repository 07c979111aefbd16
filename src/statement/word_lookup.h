#pragma once
// The words of each instruction set, as the lexer classifies them: what one
// set lacks is a name to the other.

#include <string_view>

#include "operand/word_classifier.h"
#include "tolva/instruction_set.h"

namespace tolva {

/// The words of one instruction set.
const WordClassifier& word_table(InstructionSet set);

/// What `word` means among the words of the table, comparing exactly or,
/// with `ignoreCase`, ignoring the case of ASCII letters.
WordMeaning word_meaning(std::string_view word, bool ignoreCase, const WordClassifier& table);

}  // namespace tolva
