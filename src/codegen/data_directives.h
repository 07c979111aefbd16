#pragma once
// The state of the data directives: the character map of `db` strings and
// whether optimisations are on.

#include <array>
#include <cstddef>
#include <cstdint>

namespace tolva {

struct DataDirectiveState {
    // optimizationState: the command line switched optimisations off for good;
    // noopt switched them off; they are on.
    static constexpr int16_t disabledByCommandLine = 1;
    static constexpr int16_t disabledByDirective = -1;
    static constexpr int16_t enabled = 0;

    /// Translation of the bytes of strings in `db`.
    std::array<uint8_t, 256> charMap{};
    int16_t optimizationState = enabled;

    /// Makes the character map the identity: every byte of a `db` string then
    /// stands for itself.
    void reset_char_map() {
        for (std::size_t i = 0; i < charMap.size(); ++i) charMap[i] = static_cast<uint8_t>(i);
    }

    /// A `noopt` of the pass before is forgotten; the command line's choice stays.
    void begin_pass() {
        if (optimizationState == disabledByDirective) optimizationState = enabled;
        reset_char_map();
    }
};

}  // namespace tolva
