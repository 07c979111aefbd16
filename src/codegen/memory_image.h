#pragma once
// The target's 64 KiB memory image and its usage bitmap.

#include <cstdint>
#include <span>
#include <vector>

namespace tolva {

/// Every byte the assembler generates, indexed by target address, plus one
/// "used" bit per address that records whether anything stored there.
///
/// The storage (65,536 image bytes and 8,192 bitmap bytes) is obtained once,
/// when the object is constructed; the constructor throws std::bad_alloc if
/// that fails. A freshly constructed image is filled with 0xFF and has no
/// used address. A moved-from image must not be probed or stored into.
class MemoryImage {
public:
    /// Number of target addresses.
    static constexpr uint32_t imageSize = 65536;
    /// Number of bytes in the usage bitmap (one bit per address).
    static constexpr uint32_t bitmapSize = imageSize / 8;
    /// Fill byte of unused memory unless zero fill is requested.
    static constexpr uint8_t defaultFillByte = 0xFF;

    /// What an address holds: its byte and whether it has been written.
    struct Probe {
        uint8_t byte;
        bool used;
    };

    MemoryImage();

    /// Sets every image byte to `fillByte` and clears every used bit.
    /// May be called again to reset the image.
    void init_image(uint8_t fillByte);

    /// Writes the low 8 bits of `value` at `address` and marks the address used.
    void store_byte(uint16_t address, uint32_t value) {
        storage_[address] = static_cast<uint8_t>(value & 0xFFu);
        storage_[imageSize + (address >> 3)] |= static_cast<uint8_t>(1u << (address & 7u));
    }

    /// Returns the byte at `address` and whether the address is used.
    Probe probe_byte(uint16_t address) const { return Probe{byte_at(address), used(address)}; }

    /// Returns true if something has been stored at `address`.
    bool used(uint16_t address) const {
        return ((storage_[imageSize + (address >> 3)] >> (address & 7u)) & 1u) != 0;
    }

    /// Returns the byte at `address` (the fill byte when it is unused).
    uint8_t byte_at(uint16_t address) const { return storage_[address]; }

    /// The 65,536 bytes of the image, unused ones holding the fill byte.
    std::span<const uint8_t> bytes() const { return {storage_.data(), imageSize}; }

    /// Returns bitmap byte `index` (0..8191): bit k is the used mark of
    /// address 8 * index + k.
    uint8_t bitmap_byte(uint16_t index) const { return storage_[imageSize + (index & 0x1FFFu)]; }

    /// Returns the fill byte given to the last init_image (0xFF before any call).
    uint8_t fill_byte() const { return fillByte_; }

private:
    // One block: the image bytes first, the usage bitmap after them.
    std::vector<uint8_t> storage_;
    uint8_t fillByte_ = defaultFillByte;
};

}  // namespace tolva
