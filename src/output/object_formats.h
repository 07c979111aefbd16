#pragma once
// Object file contents: Motorola S-records, Intel hex and the raw binary image.
//
// The formatters only build the text or bytes of the file; creating the file,
// the verbose messages and the listing summary are the caller's job.

#include <cstdint>
#include <optional>
#include <string>

#include "codegen/memory_image.h"

namespace tolva {

/// The start address value that means "no start address was given".
inline constexpr uint16_t noStartAddress = 0xFFFF;

/// Start address to use for the end records and the start address message:
/// without a start address and with zero fill (option "-z", fill byte 0x00)
/// the start address becomes 0; otherwise `startAddress` is returned as is.
/// The caller applies this before format_srecords / format_intel_hex.
uint16_t effective_start_address(uint16_t startAddress, uint8_t fillByte);

/// Returns the S-record file text for the used addresses below `limit`
/// (memoryLimit, or 65536 when memoryLimit is 0; larger values act as 65536):
/// S1 data records of 1 to 32 bytes that never cross a multiple of 32, the S5
/// count record, and an S9 end record only when `startAddress` is not 0xFFFF.
/// `startAddress` must already have gone through effective_start_address.
/// Hex digits are upper case; every line ends in "\n".
std::string format_srecords(const MemoryImage& image, uint32_t limit, uint16_t startAddress);

/// Returns the Intel hex file text for the used addresses below `limit`:
/// type 00 data records of 1 to 32 bytes that never cross a multiple of 32,
/// then the type 01 end record carrying `startAddress`, or 0000 when it is
/// 0xFFFF. `startAddress` must already have gone through
/// effective_start_address. Hex digits are upper case; lines end in "\n".
std::string format_intel_hex(const MemoryImage& image, uint32_t limit, uint16_t startAddress);

/// The span of the binary file: the first and last used addresses below the
/// limit, or the range the command line names, which is written even without code.
struct BinaryRange {
    bool hasCode;   ///< false when there is no byte to write
    uint32_t first; ///< first used address, or the limit when there is no code
    int32_t last;   ///< last used address, or -1 when there is no code
};

/// Finds the first used address scanning up from 0 and the last scanning
/// down from `limit` - 1 (`limit` is clamped to 65536).
BinaryRange find_binary_range(const MemoryImage& image, uint32_t limit);

/// The first used address below `limit` that lies outside `first` through
/// `last`, or nothing when every used address lies in between.
std::optional<uint16_t> first_used_outside(const MemoryImage& image, uint32_t limit, uint16_t first, uint16_t last);

/// Returns the binary file bytes: one byte per address from range.first
/// through range.last, with the image's fill byte at unused addresses and at
/// those from `limit` on, which the object file leaves out. Empty when the
/// range has no code.
std::string binary_image(const MemoryImage& image, const BinaryRange& range,
                         uint32_t limit = MemoryImage::imageSize);

}  // namespace tolva
