#pragma once
// The program counter's arithmetic: 12 bits, of which the low 11 count.
// A11 stays as it is, so a program counts from 07FFh to 0000h and from
// 0FFFh to 0800h.

#include <cstdint>

namespace tolva::sim {

/// The address `count` bytes after `address`.
constexpr uint16_t address_plus(uint16_t address, unsigned count) {
    return static_cast<uint16_t>((address & 0x800) | ((address + count) & 0x7FF));
}

/// The address after `address`.
constexpr uint16_t address_after(uint16_t address) { return address_plus(address, 1); }

/// The address `offset` in the page of `address`.
constexpr uint16_t in_page_of(uint16_t address, uint8_t offset) {
    return static_cast<uint16_t>((address & 0xF00) | offset);
}

}  // namespace tolva::sim
