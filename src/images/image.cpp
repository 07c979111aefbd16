/*
 * Fills a 64 KiB image from a raw binary or from record text. The format is chosen first, by
 * extension and then by content, and passed to the reader. Both ways of reading store through
 * `put`, which keeps the bytes, the presence marks and the end in step.
 */
#include "images/image.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "input/record_reader.h"

namespace tolva {

// The address is not checked here, so callers must keep it below 65536. A byte stored twice keeps
// the later value.
void Image::put(uint32_t address, uint8_t value) {
    bytes[address] = value;
    present[address] = true;
    end = std::max(end, address + 1);
}

namespace {

// One byte from 80h up, or a control character other than tab and line ends, makes the content
// binary. So does content that is empty or blank.
bool looks_like_records(std::string_view content) {
    for (const unsigned char c : content) {
        if (c >= 0x80 || (c < 0x20 && c != '\n' && c != '\r' && c != '\t')) return false;
    }
    const size_t start = content.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return false;
    const char first = content[start];
    if (first == ':') return true;
    return first == 'S' && start + 1 < content.size() && std::isdigit(static_cast<unsigned char>(content[start + 1]));
}

bool read_records(std::string_view content, Image& image, std::string& error) {
    size_t lineNumber = 0;
    while (!content.empty()) {
        ++lineNumber;
        const size_t newline = content.find('\n');
        std::string_view line = content.substr(0, newline);
        // A last line without a newline is still decoded; emptying `content` then ends the loop.
        content = newline == std::string_view::npos ? std::string_view{} : content.substr(newline + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const RecordLine record = decode_record_line(line);
        if (record.kind == RecordKind::skipped) continue;
        if (record.kind == RecordKind::invalid || !record.valid || record.decoded != record.length) {
            error = "line " + std::to_string(lineNumber) + " is no valid record";
            return false;
        }
        // Addresses wrap at 64 KiB: a two-byte record at FFFFh puts its second byte at 0000h.
        // Bytes of earlier records stay in the image when a later line fails.
        for (size_t i = 0; i < record.length; ++i) image.put((record.address + i) % imageAddressSpace, record.bytes[i]);
    }
    return true;
}

}  // namespace

std::string lower_extension(std::string_view fileName) {
    const size_t dot = fileName.find_last_of('.');
    const size_t slash = fileName.find_last_of("/\\");
    // A dot before the last slash belongs to a folder: "v1.2/image" has no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return "";
    std::string extension(fileName.substr(dot + 1));
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

ImageFormat image_format(std::string_view fileName, std::string_view content) {
    static constexpr std::array<std::string_view, 6> recordExtensions{"hex", "ihx", "ihex", "s19", "srec", "mot"};
    const std::string extension = lower_extension(fileName);
    if (std::find(recordExtensions.begin(), recordExtensions.end(), extension) != recordExtensions.end()) {
        return ImageFormat::records;
    }
    if (extension == "bin") return ImageFormat::binary;
    return looks_like_records(content) ? ImageFormat::records : ImageFormat::binary;
}

bool read_image(std::string_view content, ImageFormat format, Image& image, std::string& error) {
    if (format == ImageFormat::records) return read_records(content, image, error);
    // Checked before the loop because `put` does not check; exactly 65536 bytes still fit.
    if (content.size() > imageAddressSpace) {
        error = "a binary image holds at most 65536 bytes";
        return false;
    }
    for (size_t address = 0; address < content.size(); ++address) {
        image.put(static_cast<uint32_t>(address), static_cast<uint8_t>(content[address]));
    }
    return true;
}

}  // namespace tolva
