#pragma once
// Finding a word among a fixed set of lower-case words (mnemonics, keywords)
// by its first letter and its length, with the comparison `name_compare`
// gives: exact, or ignoring the case of ASCII letters.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "statement/name_compare.h"

namespace tolva {

template <size_t WordCount, size_t LongestWord>
class WordIndex {
  public:
    /// `words` must be lower case and no longer than LongestWord characters.
    template <class WordOf>
    constexpr explicit WordIndex(WordOf&& word_of) {
        for (size_t i = 0; i < WordCount; ++i) words[i] = word_of(i);
        // Counting sort of the word numbers by bucket keeps each bucket contiguous.
        std::array<uint16_t, bucketCount + 1> counts{};
        for (size_t i = 0; i < WordCount; ++i) ++counts[bucket_of(words[i][0], words[i].size()) + 1];
        for (size_t b = 0; b < bucketCount; ++b) counts[b + 1] = static_cast<uint16_t>(counts[b + 1] + counts[b]);
        starts = counts;
        for (size_t i = 0; i < WordCount; ++i) order[counts[bucket_of(words[i][0], words[i].size())]++] = static_cast<uint16_t>(i);
    }

    /// The number of the word equal to `text`, or -1.
    constexpr int find(std::string_view text, bool ignoreCase) const {
        if (text.empty() || text.size() > LongestWord) return -1;
        char first = text[0];
        if (ignoreCase && first >= 'A' && first <= 'Z') first = static_cast<char>(first - 'A' + 'a');
        const size_t b = bucket_of(first, text.size());
        for (size_t k = starts[b]; k < starts[b + 1]; ++k) {
            if (name_compare(text, words[order[k]], ignoreCase) == 0) return order[k];
        }
        return -1;
    }

  private:
    static constexpr size_t bucketCount = 128 * (LongestWord + 1);
    static constexpr size_t bucket_of(char first, size_t length) {
        return (static_cast<unsigned char>(first) & 0x7Fu) * (LongestWord + 1) + length;
    }

    std::array<std::string_view, WordCount> words{};
    std::array<uint16_t, WordCount> order{};
    std::array<uint16_t, bucketCount + 1> starts{};
};

}  // namespace tolva
