#pragma once
// The range rules and bit fields that instructions and directives share.

#include <cstdint>

namespace tolva {

/// A data byte: -128 to 255.
constexpr bool in_byte_range(int32_t value) { return value >= -128 && value <= 255; }

/// A data word: -32768 to 65535.
constexpr bool in_word_range(int32_t value) { return value >= -32768 && value <= 65535; }

/// A program address (a jump or call target, the start address): below the
/// memory size when one is set (`memoryLimit` 0 means the full 64 KiB), and
/// within -32767 to 65535.
constexpr bool is_program_address(uint16_t memoryLimit, int32_t value) {
    if (memoryLimit != 0 && (value < 0 || value >= static_cast<int32_t>(memoryLimit))) return false;
    return value >= -32767 && value <= 65535;
}

/// The low 8 bits of a value.
constexpr uint8_t low8(int32_t value) { return static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFFu); }

/// The low 16 bits of a value, taken as unsigned.
constexpr uint16_t low16(int32_t value) { return static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu); }

}  // namespace tolva
