// Object file contents: Motorola S-records, Intel hex and the raw binary image.

#include "output/object_formats.h"

#include <algorithm>

namespace tolva {

namespace {

// A data record holds at most this many bytes and never crosses a multiple of it.
constexpr uint32_t recordSize = 32;

enum class RecordStyle { sRecord, intelHex };

void put_hex8(std::string& out, uint32_t value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out.push_back(digits[(value >> 4) & 0xFu]);
    out.push_back(digits[value & 0xFu]);
}

void put_hex16(std::string& out, uint32_t value) {
    put_hex8(out, (value >> 8) & 0xFFu);
    put_hex8(out, value & 0xFFu);
}

uint32_t clamp_limit(uint32_t limit) {
    return std::min(limit, MemoryImage::imageSize);
}

// Writes every data record for the used addresses below `limit` and returns
// how many records were written (16-bit, as the S5 count record carries it).
uint16_t put_data_records(std::string& out, const MemoryImage& image, uint32_t limit,
                          RecordStyle style) {
    const uint32_t end = clamp_limit(limit);
    uint16_t count = 0;
    uint32_t address = 0;
    while (address < end) {
        if (!image.used(static_cast<uint16_t>(address))) {
            ++address;
            continue;
        }
        // The record stops before an unused address, the next multiple of 32
        // and the limit.
        const uint32_t boundary = std::min((address / recordSize + 1) * recordSize, end);
        uint32_t length = 1;
        while (address + length < boundary && image.used(static_cast<uint16_t>(address + length))) {
            ++length;
        }

        const uint32_t lengthField = style == RecordStyle::sRecord ? length + 3 : length;
        if (style == RecordStyle::sRecord) {
            out += "S1";
            put_hex8(out, lengthField);
            put_hex16(out, address);
        } else {
            out.push_back(':');
            put_hex8(out, lengthField);
            put_hex16(out, address);
            out += "00";
        }
        uint32_t sum = (address >> 8) + (address & 0xFFu) + lengthField;
        for (uint32_t i = 0; i < length; ++i) {
            const uint8_t byte = image.byte_at(static_cast<uint16_t>(address + i));
            put_hex8(out, byte);
            sum += byte;
        }
        // S-records carry the one's complement of the sum, Intel hex its two's complement.
        const uint32_t checksum = style == RecordStyle::sRecord ? ~sum & 0xFFu : (0u - sum) & 0xFFu;
        put_hex8(out, checksum);
        out.push_back('\n');

        count = static_cast<uint16_t>(count + 1u);
        address += length;
    }
    return count;
}

// Enough for the longest record line (":" or "S1", 32 data bytes, checksum, line end).
constexpr size_t maxRecordLine = 2 + 2 + 4 + 2 + 2 * recordSize + 2 + 1;

size_t estimated_size(uint32_t limit) {
    return (clamp_limit(limit) / recordSize + 2) * maxRecordLine;
}

/// The first used address from `from` up to `end` (not included).
std::optional<uint16_t> first_used_from(const MemoryImage& image, uint32_t from, uint32_t end) {
    for (uint32_t address = from; address < end; ++address) {
        if (image.used(static_cast<uint16_t>(address))) return static_cast<uint16_t>(address);
    }
    return std::nullopt;
}

}  // namespace

uint16_t effective_start_address(uint16_t startAddress, uint8_t fillByte) {
    if (startAddress == noStartAddress && fillByte == 0x00) {
        return 0;
    }
    return startAddress;
}

std::string format_srecords(const MemoryImage& image, uint32_t limit, uint16_t startAddress) {
    std::string out;
    out.reserve(estimated_size(limit));
    const uint16_t count = put_data_records(out, image, limit, RecordStyle::sRecord);

    out += "S503";
    put_hex16(out, count);
    put_hex8(out, ~(3u + (count >> 8) + (count & 0xFFu)) & 0xFFu);
    out.push_back('\n');

    if (startAddress != noStartAddress) {
        out += "S903";
        put_hex16(out, startAddress);
        put_hex8(out, ~(3u + (startAddress >> 8) + (startAddress & 0xFFu)) & 0xFFu);
        out.push_back('\n');
    }
    return out;
}

std::string format_intel_hex(const MemoryImage& image, uint32_t limit, uint16_t startAddress) {
    std::string out;
    out.reserve(estimated_size(limit));
    put_data_records(out, image, limit, RecordStyle::intelHex);

    const uint32_t start = startAddress == noStartAddress ? 0u : startAddress;
    out += ":00";
    put_hex16(out, start);
    out += "01";
    put_hex8(out, (0u - ((start >> 8) + (start & 0xFFu) + 1u)) & 0xFFu);
    out.push_back('\n');
    return out;
}

BinaryRange find_binary_range(const MemoryImage& image, uint32_t limit) {
    const uint32_t end = clamp_limit(limit);
    uint32_t first = 0;
    while (first < end && !image.used(static_cast<uint16_t>(first))) {
        ++first;
    }
    if (first == end) {
        // No code: both scans run off their ends.
        return BinaryRange{false, end, -1};
    }
    uint32_t last = end - 1;
    while (!image.used(static_cast<uint16_t>(last))) {
        --last;  // stops at `first` at the latest
    }
    return BinaryRange{true, first, static_cast<int32_t>(last)};
}

std::optional<uint16_t> first_used_outside(const MemoryImage& image, uint32_t limit, uint16_t first, uint16_t last) {
    const uint32_t end = clamp_limit(limit);
    if (std::optional<uint16_t> below = first_used_from(image, 0, std::min<uint32_t>(first, end))) return below;
    return first_used_from(image, static_cast<uint32_t>(last) + 1, end);
}

std::string binary_image(const MemoryImage& image, const BinaryRange& range, uint32_t limit) {
    std::string out;
    if (!range.hasCode || range.last < 0 || static_cast<uint32_t>(range.last) < range.first) {
        return out;
    }
    const uint32_t last = std::min(static_cast<uint32_t>(range.last), MemoryImage::imageSize - 1);
    if (range.first > last) {
        return out;
    }
    const uint32_t end = clamp_limit(limit);
    out.resize(last - range.first + 1);
    char* byte = out.data();
    for (uint32_t address = range.first; address <= last; ++address) {
        const MemoryImage::Probe probe = image.probe_byte(static_cast<uint16_t>(address));
        *byte++ = static_cast<char>(probe.used && address < end ? probe.byte : image.fill_byte());
    }
    return out;
}

}  // namespace tolva
