// One hash table of the keywords and the mnemonics.

#include "statement/word_lookup.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "statement/mnemonic_table.h"
#include "statement/name_compare.h"

namespace tolva {

namespace {

struct Word {
    std::string_view name;
    WordMeaning meaning;
};

constexpr Token keyword_token(size_t i) { return static_cast<Token>(token::firstKeyword + i); }

constexpr std::string_view keyword_name(size_t i) { return tokenNames[static_cast<size_t>(keyword_token(i))]; }

/// The number of the mnemonic table row named `name`, or the table's size.
constexpr size_t mnemonic_row(std::string_view name) {
    const auto named = [name](const MnemonicEntry& row) { return row.name == name; };
    return static_cast<size_t>(std::find_if(mnemonicTable.begin(), mnemonicTable.end(), named) - mnemonicTable.begin());
}

/// The mnemonics and the keywords, a word that is both counted once.
constexpr size_t wordCount = [] {
    size_t count = mnemonicTable.size();
    for (size_t i = 0; i < keywordCount; ++i) {
        if (mnemonic_row(keyword_name(i)) == mnemonicTable.size()) ++count;
    }
    return count;
}();

/// The mnemonics in the order of their table, then the keywords that are not also mnemonics.
constexpr std::array<Word, wordCount> make_words() {
    std::array<Word, wordCount> words{};
    for (size_t row = 0; row < mnemonicTable.size(); ++row) {
        words[row] = {mnemonicTable[row].name, {0, &mnemonicTable[row]}};
    }
    size_t next = mnemonicTable.size();
    for (size_t i = 0; i < keywordCount; ++i) {
        const size_t row = mnemonic_row(keyword_name(i));
        if (row < mnemonicTable.size()) {
            words[row].meaning.keyword = keyword_token(i);
        } else {
            words[next++] = {keyword_name(i), {keyword_token(i), nullptr}};
        }
    }
    return words;
}

constexpr std::array<Word, wordCount> words = make_words();

/// The length and the first and last bytes: enough to spread the words, and
/// as cheap for a long name as for a short one. The last byte is shifted, so
/// that the series r0 to r7, p1 to p7 and jb0 to jb7 do not fill runs of
/// neighbouring slots. Setting the bit 0x20 gives both cases of a letter the
/// same hash, as the case-insensitive comparison needs; the other bytes it
/// merges only make a probe longer.
constexpr size_t hash(std::string_view text) {
    if (text.empty()) return 0;
    const auto folded = [](char c) { return size_t{static_cast<unsigned char>(c)} | 0x20u; };
    return folded(text.front()) ^ (folded(text.back()) << 3) ^ (text.size() << 6);
}

/// Open addressing: a word stands in the slot of its hash or in the first
/// free slot after it, so a search ends at the word or at a free slot.
/// With more than three slots a word, probes are short.
constexpr size_t slotCount = 512;
static_assert(slotCount >= 3 * wordCount);

using Slots = std::array<const Word*, slotCount>;

constexpr Slots make_slots() {
    Slots slots{};
    for (const Word& word : words) {
        size_t slot = hash(word.name) % slotCount;
        while (slots[slot] != nullptr) slot = (slot + 1) % slotCount;
        slots[slot] = &word;
    }
    return slots;
}

constexpr Slots slots = make_slots();

constexpr const Word* find_word(std::string_view text, bool ignoreCase) {
    for (size_t slot = hash(text) % slotCount; slots[slot] != nullptr; slot = (slot + 1) % slotCount) {
        if (names_equal(slots[slot]->name, text, ignoreCase)) return slots[slot];
    }
    return nullptr;
}

/// Each word is found as itself in both modes: no two words are equal when
/// case is ignored, and none is hidden behind another.
constexpr bool every_word_is_its_own() {
    return std::all_of(words.begin(), words.end(), [](const Word& word) {
        return find_word(word.name, false) == &word && find_word(word.name, true) == &word;
    });
}
static_assert(every_word_is_its_own());

}  // namespace

WordMeaning word_meaning(std::string_view word, bool ignoreCase) {
    const Word* found = find_word(word, ignoreCase);
    return found == nullptr ? WordMeaning{} : found->meaning;
}

const MnemonicEntry* mnemonic_lookup(std::string_view word, bool ignoreCase) {
    return word_meaning(word, ignoreCase).mnemonic;
}

}  // namespace tolva
