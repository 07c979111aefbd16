#include "output/debug_info.h"

#include <cstdio>
#include <cstring>

#include "symbols/symbol_table.h"

namespace tolva {

namespace {

constexpr size_t addressCount = 65536;

/// The highest file number a long line record can hold in its 7 bits.
constexpr int16_t highestRecordedFile = 127;
/// The highest line number a long line record can hold in its 16 bits.
constexpr uint32_t highestRecordedLine = 65535;

/// The largest steps a short line record can hold.
constexpr int shortLineStep = 127;
constexpr uint16_t shortAddressStep = 255;

/// The bit of a symbol record's flags that announces a 4-byte value.
constexpr uint8_t wideValueFlag = 0x80;

/// Rotates left by one bit and adds the byte, for every byte of `bytes`.
uint16_t header_checksum(std::string_view bytes) {
    uint16_t sum = 0;
    for (char c : bytes) {
        uint16_t rotated = static_cast<uint16_t>((sum << 1) | (sum >> 15));
        sum = static_cast<uint16_t>(rotated + static_cast<uint8_t>(c));
    }
    return sum;
}

void append_be16(std::string& bytes, uint16_t value) {
    bytes.push_back(static_cast<char>(value >> 8));
    bytes.push_back(static_cast<char>(value & 0xFFu));
}

}  // namespace

void LineRecordTable::add(const LineRecord& record) {
    if (slots.empty()) slots.resize(addressCount);
    Slot& slot = slots[record.address];
    if (slot.present) return;
    slot = Slot{record.fileNumber, record.line, true};
    ++count;
}

std::unique_ptr<OutputStream> open_debug_file(Platform& platform, const std::string& fileName,
                                              std::string_view identification, unsigned version, uint16_t type,
                                              std::string_view copyright) {
    if (version > 999) return nullptr;
    char versionText[16];
    std::snprintf(versionText, sizeof versionText, " [%u.%02u]", version / 100, version % 100);
    std::string header = "INFOxx\b\b\b\b\b\b";
    header.append(identification).append(versionText).append("\r\n").append(copyright).append("\r\n\x1a");
    // The size counts the text, its terminating 00, the type word and the checksum.
    const size_t size = header.size() + 5;
    header[4] = static_cast<char>('0' + size / 64);
    header[5] = static_cast<char>('0' + size % 64);
    header.push_back('\0');
    append_be16(header, static_cast<uint16_t>(type | 1u));
    append_be16(header, header_checksum(header));

    std::unique_ptr<OutputStream> stream = platform.create_output(fileName, StreamMode::binary);
    if (!stream) return nullptr;
    stream->write(header);
    if (!stream->flush()) {
        stream->close();
        return nullptr;
    }
    return stream;
}

void put_be16(OutputStream& stream, uint16_t value) {
    const char bytes[2] = {static_cast<char>(value >> 8), static_cast<char>(value & 0xFFu)};
    stream.write(std::string_view(bytes, 2));
}

void put_be32(OutputStream& stream, uint32_t value) {
    put_be16(stream, static_cast<uint16_t>(value >> 16));
    put_be16(stream, static_cast<uint16_t>(value & 0xFFFFu));
}

void write_file_name_record(OutputStream& stream, std::string_view name) {
    if (name.size() > 255) name = name.substr(0, 255);
    stream.put(static_cast<char>(name.size()));
    stream.write(name);
}

void write_symbol_record(OutputStream& stream, const Symbol& symbol) {
    const uint32_t value = static_cast<uint32_t>(symbol.value);
    const auto flags = static_cast<uint8_t>((value >> 16) != 0 ? symbol.flags | wideValueFlag : symbol.flags);
    std::string_view name = symbol.name;
    if (name.size() > 255) name = name.substr(0, 255);
    // The record is put together first and written at once: length, name, flags, value.
    char record[1 + 255 + 1 + 4];
    size_t size = 0;
    record[size++] = static_cast<char>(name.size());
    std::memcpy(record + size, name.data(), name.size());
    size += name.size();
    record[size++] = static_cast<char>(flags);
    const int valueBytes = (flags & wideValueFlag) != 0 ? 4 : 2;
    for (int shift = 8 * (valueBytes - 1); shift >= 0; shift -= 8) record[size++] = static_cast<char>(value >> shift);
    stream.write(std::string_view(record, size));
}

void write_line_records(OutputStream& stream, const LineRecordTable& records) {
    int lastFile = -1;  // nothing written yet
    uint32_t lastLine = 0;
    uint16_t lastAddress = 0;
    records.walk_in_order([&](const LineRecord& record) {
        // The long record has 7 bits for the file number. Lines of files
        // numbered above 127 (a pass that opens more than 128 source files)
        // get no record rather than the number of another file.
        if (record.fileNumber < 0 || record.fileNumber > highestRecordedFile) return;
        // So do lines past the 16 bits of the record, rather than the number of another line.
        if (record.line > highestRecordedLine) return;
        if (record.fileNumber == lastFile && record.line == lastLine) return;
        const auto lineStep = static_cast<int64_t>(record.line) - static_cast<int64_t>(lastLine);
        // The sum wraps at the top of memory, where the short form then is not used.
        const uint16_t farthest = static_cast<uint16_t>(lastAddress + shortAddressStep);
        if (record.fileNumber == lastFile && lineStep >= 1 && lineStep <= shortLineStep &&
            record.address <= farthest) {
            stream.put(static_cast<char>(lineStep));
            stream.put(static_cast<char>(record.address - lastAddress));
        } else {
            stream.put(static_cast<char>(0x80u | static_cast<unsigned>(record.fileNumber)));
            put_be16(stream, static_cast<uint16_t>(record.line));
            put_be16(stream, record.address);
        }
        lastFile = record.fileNumber;
        lastLine = record.line;
        lastAddress = record.address;
    });
    stream.put('\0');
}

}  // namespace tolva
