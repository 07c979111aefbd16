#pragma once
// A program image as tolva-dis and tolva-sim read it: a raw binary loaded at
// address 0, or the data records of an Intel-hex or S-record file, each at its address.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolva {

inline constexpr uint32_t imageAddressSpace = 65536;

/// The bytes of an image and which addresses it gives.
struct Image {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(imageAddressSpace, 0);
    std::vector<bool> present = std::vector<bool>(imageAddressSpace, false);
    /// One past the highest address present, 0 for an empty image.
    uint32_t end = 0;

    bool has(uint32_t address) const { return address < imageAddressSpace && present[address]; }
    void put(uint32_t address, uint8_t value);
};

enum class ImageFormat : uint8_t { binary, records };

/// The format of a file: by its extension (.hex, .ihx, .ihex, .s19, .srec,
/// .mot give records; .bin binary), else by its content (text whose first
/// non-empty line starts with ":" or "S" and a digit is records).
ImageFormat image_format(std::string_view fileName, std::string_view content);

/// The file name's extension (after its last dot, in its last part) in lower case; empty for none.
std::string lower_extension(std::string_view fileName);

/// Reads an image of either format. Returns false and sets `error` for a
/// record line that is invalid or has a bad checksum, or for a binary of more
/// than 64 KiB.
bool read_image(std::string_view content, ImageFormat format, Image& image, std::string& error);

}  // namespace tolva
