// One index over the keywords and the mnemonic table.

#include "statement/word_lookup.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "statement/mnemonic_table.h"
#include "statement/word_index.h"

namespace tolva {

namespace {

constexpr std::string_view keyword_name(size_t i) {
    return tokenNames[static_cast<size_t>(token::firstKeyword) + i];
}

constexpr int mnemonic_named(std::string_view name) {
    for (size_t row = 0; row < mnemonicTable.size(); ++row) {
        if (mnemonicTable[row].name == name) return static_cast<int>(row);
    }
    return -1;
}

struct WordRow {
    std::string_view name;
    Token keyword = 0;
    int16_t mnemonic = -1;
};

/// The mnemonics, then the keywords that are not also mnemonics.
constexpr size_t wordCount = [] {
    size_t count = mnemonicTable.size();
    for (size_t i = 0; i < keywordCount; ++i) {
        if (mnemonic_named(keyword_name(i)) < 0) ++count;
    }
    return count;
}();

constexpr std::array<WordRow, wordCount> make_word_rows() {
    std::array<WordRow, wordCount> rows{};
    for (size_t row = 0; row < mnemonicTable.size(); ++row) {
        rows[row] = {mnemonicTable[row].name, 0, static_cast<int16_t>(row)};
    }
    size_t next = mnemonicTable.size();
    for (size_t i = 0; i < keywordCount; ++i) {
        const Token keyword = static_cast<Token>(token::firstKeyword + i);
        const int row = mnemonic_named(keyword_name(i));
        if (row >= 0) {
            rows[static_cast<size_t>(row)].keyword = keyword;
        } else {
            rows[next++] = {keyword_name(i), keyword, -1};
        }
    }
    return rows;
}

constexpr std::array<WordRow, wordCount> wordRows = make_word_rows();

constexpr bool words_fit() {
    for (const WordRow& row : wordRows) {
        if (row.name.empty() || row.name.size() > longestWord || row.name[0] < 'a' || row.name[0] > 'z') return false;
    }
    return true;
}
static_assert(words_fit(), "every keyword and mnemonic has 1 to 7 characters and starts with a lower-case letter");
static_assert(longestWord < 8, "the exact and the case-folded lengths share one 16-bit mask");

constexpr WordIndex<wordCount, longestWord> wordIndex([](size_t i) { return wordRows[i].name; });

constexpr std::array<uint16_t, 256> make_word_shapes() {
    std::array<uint16_t, 256> shapes{};
    for (const WordRow& row : wordRows) {
        const auto first = static_cast<unsigned char>(row.name[0]);
        const auto exact = static_cast<uint16_t>(1u << row.name.size());
        const auto folded = static_cast<uint16_t>(exact << 8);
        shapes[first] |= exact | folded;
        shapes[first - 'a' + 'A'] |= folded;  // an upper-case first letter stands for its lower-case form
    }
    return shapes;
}

}  // namespace

constexpr std::array<uint16_t, 256> wordShapes = make_word_shapes();

WordMeaning word_meaning(std::string_view word, bool ignoreCase) {
    const int found = wordIndex.find(word, ignoreCase);
    if (found < 0) return {};
    const WordRow& row = wordRows[static_cast<size_t>(found)];
    return {row.keyword, row.mnemonic < 0 ? nullptr : &mnemonicTable[static_cast<size_t>(row.mnemonic)]};
}

const MnemonicEntry* mnemonic_lookup(std::string_view word, bool ignoreCase) {
    return word_meaning(word, ignoreCase).mnemonic;
}

}  // namespace tolva
