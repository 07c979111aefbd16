// Fuzz target: one whole assembly in memory.
//
// Input layout: byte 0 holds option switches, byte 1 the object format, the
// kind of the included file, the error format and the chip (an 8048 or a
// UPI-42); the rest is the main
// source, then a 0 byte, then the included file. A pass stops after 50 errors. Besides "no crash, no leak", every run checks:
// the exit status is a documented one; a clean Intel-hex run wrote records
// that parse, whose checksums hold and whose bytes are those of the memory
// image; every listing line of a source statement fits the page width.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "assembly.h"
#include "driver/run.h"
#include "platform/memory_platform.h"

namespace {

using tolva::Assembly;
using tolva::MemoryPlatform;

[[noreturn]] void fail(const char* property, const std::string& detail) {
    std::fprintf(stderr, "property failed: %s\n%s\n", property, detail.c_str());
    std::abort();
}

std::vector<std::string> options_from(uint8_t switches, uint8_t kinds) {
    // A runaway input stops early, as a user's build would with this limit.
    std::vector<std::string> options = {"-lmain.lst", "-omain.out", "--max-errors=50"};
    const char* letters[] = {"-i", "-z", "-c", "-m", "-t", "-u", "-g", "-p"};
    for (int bit = 0; bit < 8; ++bit) {
        if (switches & (1u << bit)) options.push_back(letters[bit]);
    }
    int format = kinds & 3;
    if (format == 1) options.push_back("-s1");
    if (format == 2) options.push_back("-s2");
    if (kinds & 0x10) options.push_back("--error-format=gnu");
    if (kinds & 0x20) options.push_back("--cpu=8042");
    options.push_back("main.a48");
    return options;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int hex_byte(std::string_view line, size_t at) {
    if (at + 2 > line.size()) return -1;
    int high = hex_value(line[at]), low = hex_value(line[at + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

/// Every Intel-hex record parses, its checksum holds, and its bytes are the image's.
void check_intel_hex(const std::string& text, const Assembly& as) {
    size_t start = 0;
    uint32_t dataBytes = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) fail("hex record without line end", text.substr(start));
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (line.empty() || line[0] != ':') fail("hex record without colon", std::string(line));
        int length = hex_byte(line, 1);
        if (length < 0 || line.size() != 11 + 2 * static_cast<size_t>(length)) fail("hex record length", std::string(line));
        unsigned sum = 0;
        for (size_t at = 1; at + 1 < line.size(); at += 2) {
            int byte = hex_byte(line, at);
            if (byte < 0) fail("hex record digits", std::string(line));
            sum += static_cast<unsigned>(byte);
        }
        if (sum % 256 != 0) fail("hex record checksum", std::string(line));
        int type = hex_byte(line, 7);
        if (type != 0) continue;
        unsigned address = static_cast<unsigned>(hex_byte(line, 3) * 256 + hex_byte(line, 5));
        for (int i = 0; i < length; ++i) {
            auto at = static_cast<uint16_t>(address + static_cast<unsigned>(i));
            int byte = hex_byte(line, 9 + 2 * static_cast<size_t>(i));
            if (!as.image.used(at) || as.image.byte_at(at) != byte) fail("hex data differs from the image", std::string(line));
        }
        dataBytes += static_cast<uint32_t>(length);
    }
    uint32_t limit = as.location.memoryLimit == 0 ? 65536u : as.location.memoryLimit;
    uint32_t used = 0;
    for (uint32_t address = 0; address < limit; ++address) used += as.image.used(static_cast<uint16_t>(address)) ? 1 : 0;
    if (used != dataBytes) fail("hex file misses used bytes", std::to_string(used) + " used, " + std::to_string(dataBytes) + " written");
}

bool is_source_line(std::string_view line) {
    if (line.size() < 7) return false;
    auto hex4 = [&](size_t from) {
        for (size_t i = from; i < from + 4; ++i) {
            char c = line[i];
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
        }
        return true;
    };
    bool location = hex4(0) || line.substr(0, 4) == "    ";
    return location && line[4] == ' ' && (line[5] == ':' || line[5] == '=' || line[5] == ' ');
}

void check_listing_widths(const std::string& listing, uint16_t pageWidth) {
    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        if (end == std::string::npos) end = listing.size();
        std::string_view line(listing.data() + start, end - start);
        while (!line.empty() && line[0] == '\f') line.remove_prefix(1);
        if (is_source_line(line) && line.size() + 1 > pageWidth) fail("listing line too wide", std::string(line));
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t switches = data[0], kinds = data[1];
    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    size_t split = rest.find('\0');
    std::string source(rest.substr(0, split));
    std::string included(split == std::string_view::npos ? std::string_view() : rest.substr(split + 1));
    static const char* includeNames[] = {"inc.a48", "inc.bin", "inc.s19", "inc.hex"};

    MemoryPlatform platform;
    platform.add_file("main.a48", source);
    platform.add_file(includeNames[(kinds >> 2) & 3], included);
    Assembly as(platform);
    int status = tolva::run(as, options_from(switches, kinds));
    if (status != 0 && status != 1 && status != 2 && status != 3 && status != 4 && status != 127) {
        fail("undocumented exit status", std::to_string(status));
    }
    if (status == 0 && (kinds & 3) == 2) {
        const std::string* hex = platform.file("main.out");
        if (hex == nullptr) fail("no Intel-hex file after a clean run", "");
        check_intel_hex(*hex, as);
    }
    if (const std::string* listing = platform.file("main.lst")) check_listing_widths(*listing, as.options.pageWidth);
    return 0;
}
