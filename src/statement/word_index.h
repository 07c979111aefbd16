#pragma once
// Finding a word among a fixed set of lower-case words (mnemonics, keywords)
// with the comparison `name_compare` gives: exact, or ignoring the case of
// ASCII letters. A word is packed into one number, and a multiplicative hash
// chosen at compile time gives every word a slot of its own, so a lookup is
// one multiplication, one slot and one comparison.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace tolva {

template <size_t WordCount, size_t LongestWord>
class WordIndex {
    // A word's bytes are packed from the lowest byte up, with zeros after the
    // end and its length in the highest byte, so texts that differ only by
    // trailing zero bytes get different keys.
    static_assert(LongestWord <= 7, "words are compared as packed 64-bit keys with their length");
    static constexpr unsigned slotBits = 12;
    static constexpr size_t slotCount = size_t{1} << slotBits;
    static_assert(WordCount < 255, "slots hold word numbers plus one in a byte");

  public:
    /// `words` must be lower case and no longer than LongestWord characters.
    template <class WordOf>
    constexpr explicit WordIndex(WordOf&& word_of) {
        for (size_t i = 0; i < WordCount; ++i) keys[i] = pack(word_of(i));
        // Odd multipliers from a fixed sequence are tried until the words
        // fall into distinct slots; with the table 30 times larger than the
        // word set, about one try in ten succeeds.
        uint64_t candidate = 0x9E3779B97F4A7C15u;
        for (;;) {
            multiplier = candidate | 1u;
            if (fill_slots()) return;
            candidate = candidate * 6364136223846793005u + 1442695040888963407u;
        }
    }

    /// The number of the word equal to `text`, or -1.
    constexpr int find(std::string_view text, bool ignoreCase) const {
        if (text.empty() || text.size() > LongestWord) return -1;
        const uint64_t key = ignoreCase ? fold_letters(pack(text)) : pack(text);
        const unsigned number = slots[slot_of(key)];
        if (number == 0 || keys[number - 1] != key) return -1;
        return static_cast<int>(number - 1);
    }

  private:
    constexpr size_t slot_of(uint64_t key) const { return static_cast<size_t>((key * multiplier) >> (64 - slotBits)); }

    /// Enters every word with the current multiplier; false at the first collision.
    constexpr bool fill_slots() {
        slots = {};
        for (size_t i = 0; i < WordCount; ++i) {
            uint8_t& slot = slots[slot_of(keys[i])];
            if (slot != 0) return false;
            slot = static_cast<uint8_t>(i + 1);
        }
        return true;
    }

    static constexpr uint64_t pack(std::string_view text) {
        const size_t size = text.size();
        uint64_t key = uint64_t{size} << 56;
        if (std::is_constant_evaluated() || std::endian::native != std::endian::little) {
            for (size_t i = 0; i < size; ++i) key |= byte_at(text, i) << (8 * i);
            return key;
        }
        // Two overlapping loads (or three bytes) cover any length up to 7;
        // where they overlap they carry the same bytes.
        if (size >= 4) {
            uint32_t front = 0;
            uint32_t back = 0;
            std::memcpy(&front, text.data(), 4);
            std::memcpy(&back, text.data() + size - 4, 4);
            return key | front | (uint64_t{back} << (8 * (size - 4)));
        }
        return key | byte_at(text, 0) | (byte_at(text, size / 2) << (8 * (size / 2))) |
               (byte_at(text, size - 1) << (8 * (size - 1)));
    }
    static constexpr uint64_t byte_at(std::string_view text, size_t i) { return static_cast<unsigned char>(text[i]); }
    /// The packed key with every byte from "A" to "Z" made lower case, all
    /// bytes at once (the length byte is at most 7 and no letter).
    static constexpr uint64_t fold_letters(uint64_t key) {
        constexpr uint64_t ones = 0x0101010101010101u;
        constexpr uint64_t highBits = ones * 0x80;
        const uint64_t low7 = key & ~highBits;
        const uint64_t fromA = low7 + ones * (0x80 - 'A');      // high bit set where the byte is 'A' or above
        const uint64_t pastZ = low7 + ones * (0x80 - 'Z' - 1);  // high bit set where it is above 'Z'
        const uint64_t upper = fromA & ~pastZ & ~key & highBits;  // ~key: bytes from 0x80 up are no letters
        return key | (upper >> 2);                                // 0x80 >> 2 is the case bit 0x20
    }

    std::array<uint64_t, WordCount> keys{};  ///< the packed words by word number
    std::array<uint8_t, slotCount> slots{};  ///< word number plus one, 0 for an empty slot
    uint64_t multiplier = 0;
};

}  // namespace tolva
