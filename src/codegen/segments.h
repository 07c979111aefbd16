#pragma once
// The segments a location counter can belong to.

#include <cstdint>

namespace tolva {

namespace segment {
inline constexpr uint8_t code = 0;
inline constexpr uint8_t data = 1;
inline constexpr uint8_t bss = 2;
}  // namespace segment

}  // namespace tolva
