#pragma once
// Finding a word among a fixed set of lower-case words (mnemonics, keywords)
// by its first letter and its length, with the comparison `name_compare`
// gives: exact, or ignoring the case of ASCII letters.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tolva {

template <size_t WordCount, size_t LongestWord>
class WordIndex {
    // A word of up to 8 bytes is compared as one number: its bytes packed
    // from the lowest byte up, with zeros after the end.
    static_assert(LongestWord <= 8, "words are compared as packed 64-bit keys");

  public:
    /// `words` must be lower case and no longer than LongestWord characters.
    template <class WordOf>
    constexpr explicit WordIndex(WordOf&& word_of) {
        std::array<uint64_t, WordCount> keyOf{};
        std::array<size_t, WordCount> bucketOf{};
        for (size_t i = 0; i < WordCount; ++i) {
            const std::string_view word = word_of(i);
            keyOf[i] = pack(word);
            bucketOf[i] = bucket_of(word[0], word.size());
        }
        // Counting sort of the word numbers by bucket keeps each bucket contiguous.
        std::array<uint16_t, bucketCount + 1> counts{};
        for (size_t i = 0; i < WordCount; ++i) ++counts[bucketOf[i] + 1];
        for (size_t b = 0; b < bucketCount; ++b) counts[b + 1] = static_cast<uint16_t>(counts[b + 1] + counts[b]);
        starts = counts;
        for (size_t i = 0; i < WordCount; ++i) {
            const uint16_t k = counts[bucketOf[i]]++;
            order[k] = static_cast<uint16_t>(i);
            keys[k] = keyOf[i];
        }
    }

    /// The number of the word equal to `text`, or -1.
    constexpr int find(std::string_view text, bool ignoreCase) const {
        if (text.empty() || text.size() > LongestWord) return -1;
        const size_t b = bucket_of(fold(text[0], ignoreCase), text.size());
        const size_t end = starts[b + 1];
        if (starts[b] == end) return -1;
        const uint64_t key = ignoreCase ? fold_letters(pack(text)) : pack(text);
        for (size_t k = starts[b]; k < end; ++k) {
            if (keys[k] == key) return order[k];
        }
        return -1;
    }

  private:
    static constexpr size_t bucketCount = 128 * (LongestWord + 1);
    static constexpr size_t bucket_of(char first, size_t length) {
        return (static_cast<unsigned char>(first) & 0x7Fu) * (LongestWord + 1) + length;
    }
    static constexpr char fold(char c, bool ignoreCase) {
        return ignoreCase && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    static constexpr uint64_t pack(std::string_view text) {
        uint64_t key = 0;
        for (size_t i = 0; i < text.size(); ++i) key |= uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
        return key;
    }
    /// The packed key with every byte from "A" to "Z" made lower case, all bytes at once.
    static constexpr uint64_t fold_letters(uint64_t key) {
        constexpr uint64_t ones = 0x0101010101010101u;
        constexpr uint64_t highBits = ones * 0x80;
        const uint64_t low7 = key & ~highBits;
        const uint64_t fromA = low7 + ones * (0x80 - 'A');      // high bit set where the byte is 'A' or above
        const uint64_t pastZ = low7 + ones * (0x80 - 'Z' - 1);  // high bit set where it is above 'Z'
        const uint64_t upper = fromA & ~pastZ & ~key & highBits;  // ~key: bytes from 0x80 up are no letters
        return key | (upper >> 2);                                // 0x80 >> 2 is the case bit 0x20
    }

    std::array<uint64_t, WordCount> keys{};  ///< packed words in bucket order
    std::array<uint16_t, WordCount> order{};  ///< word numbers in bucket order
    std::array<uint16_t, bucketCount + 1> starts{};
};

}  // namespace tolva
