// One hash table of the keywords and the mnemonics for each instruction set:
// the mnemonics whose instruction has a form on the set's chips.

#include "statement/word_lookup.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <utility>

#include "isa/instruction_rows.h"
#include "statement/mnemonic_table.h"
#include "symbols/name_compare.h"

namespace tolva {

namespace {

struct Word {
    std::string_view name;
    WordMeaning meaning;
};

/// The instruction sets that have a form of `instruction`; all of them for a directive.
constexpr isa::InstructionSetMask sets_having(std::string_view instruction) {
    if (instruction.empty()) return isa::everyInstructionSet;
    isa::InstructionSetMask sets = 0;
    for (const isa::InstructionRow& row : isa::familyRows) {
        if (row.mnemonic == instruction) sets |= row.sets;
    }
    return sets;
}

/// The sets of each mnemonic row's instruction, found once: searching the instruction table for every
/// row of every set takes more steps than a compiler allows one constant.
constexpr auto mnemonicSets = [] {
    std::array<isa::InstructionSetMask, mnemonicTable.size()> sets{};
    for (size_t i = 0; i < mnemonicTable.size(); ++i) sets[i] = sets_having(mnemonicTable[i].instruction);
    return sets;
}();

/// A row is a word of the sets that have a form of its instruction. `out` has a form of its own on
/// the UPI chips alone (`out dbb,a`), but it writes every chip's ports as `outl` does: a word of all.
constexpr bool has_row(InstructionSet set, size_t row) {
    return mnemonicTable[row].name == "out" || (mnemonicSets[row] & isa::mask_of(set)) != 0;
}

/// The keywords that only some chips have; to the others' programs they are names.
struct ChipKeyword {
    Token keyword;
    isa::InstructionSetMask sets;
};

constexpr isa::InstructionSetMask upiSet = isa::mask_of(InstructionSet::upi);
constexpr isa::InstructionSetMask i8022Set = isa::mask_of(InstructionSet::i8022);
constexpr isa::InstructionSetMask port0Sets = isa::mask_of(InstructionSet::i8021) | i8022Set;

constexpr auto chipKeywords = std::to_array<ChipKeyword>({
    {token::keywordDbb, upiSet},   {token::keywordDma, upiSet}, {token::keywordFlags, upiSet},
    {token::keywordSts, upiSet},   {token::keywordP0, port0Sets}, {token::keywordAn0, i8022Set},
    {token::keywordAn1, i8022Set},
});

constexpr bool has_keyword(InstructionSet set, Token keyword) {
    const auto* own = std::find_if(chipKeywords.begin(), chipKeywords.end(),
                                   [keyword](const ChipKeyword& entry) { return entry.keyword == keyword; });
    return own == chipKeywords.end() || (own->sets & isa::mask_of(set)) != 0;
}

constexpr Token keyword_token(size_t i) { return static_cast<Token>(token::firstKeyword + i); }

constexpr std::string_view keyword_name(size_t i) { return tokenNames[static_cast<size_t>(keyword_token(i))]; }

/// The words of a set as they are collected, in room for those of any set.
struct WordList {
    std::array<Word, mnemonicTable.size() + keywordCount> words{};
    size_t count = 0;

    constexpr void add_row(const MnemonicEntry& row) { words[count++] = {row.name, {0, &row}}; }

    /// A keyword that is also a mnemonic (the data and struct words) joins the mnemonic's word.
    constexpr void add_keyword(size_t i) {
        const auto named = [i](const Word& word) { return word.name == keyword_name(i); };
        Word* const end = words.begin() + count;
        Word* const word = std::find_if(words.begin(), end, named);
        if (word != end) word->meaning.keyword = keyword_token(i);
        else words[count++] = {keyword_name(i), {keyword_token(i), nullptr}};
    }
};

/// The mnemonics of the set in the order of their tables, then the keywords that are not also
/// mnemonics, then the words that are not reserved: entered last in the hash table, these take no
/// slot from a word that programs use all the time (`irp` would take that of the keyword `a`).
constexpr WordList list_words(InstructionSet set) {
    WordList list;
    for (size_t row = 0; row < mnemonicTable.size(); ++row) {
        if (mnemonicTable[row].reserved && has_row(set, row)) list.add_row(mnemonicTable[row]);
    }
    for (size_t i = 0; i < keywordCount; ++i) {
        if (has_keyword(set, keyword_token(i))) list.add_keyword(i);
    }
    for (const MnemonicEntry& row : mnemonicTable) {
        if (!row.reserved) list.add_row(row);
    }
    return list;
}

/// The words of one set, each set a constant of its own to stay within the compiler's steps.
template <size_t set>
constexpr WordList setWords = list_words(instructionSets[set]);

template <size_t... set>
constexpr std::array<WordList, sizeof...(set)> word_lists(std::index_sequence<set...>) {
    return {setWords<set>...};
}

/// The words of every set, in the order of the sets' values.
constexpr auto wordLists = word_lists(std::make_index_sequence<instructionSets.size()>());

constexpr std::span<const Word> words_of(const WordList& list) { return {list.words.data(), list.count}; }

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
static_assert(std::ranges::all_of(wordLists, [](const WordList& list) { return slotCount >= 3 * list.count; }));

using Slots = std::array<const Word*, slotCount>;

constexpr Slots make_slots(std::span<const Word> words) {
    Slots slots{};
    for (const Word& word : words) {
        size_t slot = hash(word.name) % slotCount;
        while (slots[slot] != nullptr) slot = (slot + 1) % slotCount;
        slots[slot] = &word;
    }
    return slots;
}

constexpr const Word* find_word(const Slots& slots, std::string_view text, bool ignoreCase) {
    for (size_t slot = hash(text) % slotCount; slots[slot] != nullptr; slot = (slot + 1) % slotCount) {
        if (names_equal(slots[slot]->name, text, ignoreCase)) return slots[slot];
    }
    return nullptr;
}

/// Each word is found as itself in both modes: no two words are equal when
/// case is ignored, and none is hidden behind another.
constexpr bool every_word_is_its_own(std::span<const Word> words, const Slots& slots) {
    return std::all_of(words.begin(), words.end(), [&slots](const Word& word) {
        return find_word(slots, word.name, false) == &word && find_word(slots, word.name, true) == &word;
    });
}

}  // namespace

/// The hash table of one set's words.
struct WordTable final : WordClassifier {
    WordMeaning meaning(std::string_view word, bool ignoreCase) const override {
        const Word* found = find_word(slots, word, ignoreCase);
        return found == nullptr ? WordMeaning{} : found->meaning;
    }

    Slots slots{};
};

namespace {

constexpr auto wordTables = [] {
    std::array<WordTable, instructionSets.size()> tables{};
    for (size_t set = 0; set < tables.size(); ++set) tables[set].slots = make_slots(words_of(wordLists[set]));
    return tables;
}();

static_assert([] {
    for (size_t set = 0; set < wordTables.size(); ++set) {
        if (!every_word_is_its_own(words_of(wordLists[set]), wordTables[set].slots)) return false;
    }
    return true;
}());

}  // namespace

const WordClassifier& word_table(InstructionSet set) { return wordTables[static_cast<size_t>(set)]; }

WordMeaning word_meaning(std::string_view word, bool ignoreCase, const WordClassifier& table) {
    return table.meaning(word, ignoreCase);
}

const MnemonicEntry* mnemonic_lookup(std::string_view word, bool ignoreCase, const WordClassifier& table) {
    return word_meaning(word, ignoreCase, table).mnemonic;
}

}  // namespace tolva
