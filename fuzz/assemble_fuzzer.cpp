// Fuzz target: one whole assembly in memory.
//
// Input layout: byte 0 holds option switches; byte 1 the object format, the
// kind of the included file, the error format, the chip (an 8048 or a
// UPI-42), a dependency file, and whether byte 2 holds further options: the
// pass-2 listing, the listing on standard output instead of main.lst, and the
// error limit (50, 1, 3 or 10 errors a pass). The rest is the main source,
// then a 0 byte, then the included file. Besides "no crash, no leak", every
// run checks:
// the exit status is a documented one; a clean Intel-hex run wrote records
// that parse, whose checksums hold and whose bytes are those of the memory
// image; every listing line of a source statement fits the page width; in
// the GNU form, the error lines the run printed are as many as its summary
// counts; a failed run leaves no object, debug, dependency or temporary file;
// and the run writes no file but its outputs, and none outside the in-memory
// platform.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "driver/options.h"
#include "exit_status.h"
#include "platform/memory_platform.h"
#include "tolva/assembler.h"

namespace {

using tolva::AssemblyResult;
using tolva::MemoryPlatform;

[[noreturn]] void fail(const char* property, const std::string& detail) {
    std::fprintf(stderr, "property failed: %s\n%s\n", property, detail.c_str());
    std::abort();
}

/// The files the run may write, and the command line that names them.
constexpr const char* objectName = "main.out";
constexpr const char* listingName = "main.lst";
constexpr const char* debugName = "main.dbg";
constexpr const char* dependencyName = "main.d";
constexpr const char* temporaryDependencyName = "main.d.tmp";

constexpr uint8_t gnuFormBit = 0x10;
constexpr uint8_t dependencyBit = 0x40;
constexpr uint8_t moreOptionsBit = 0x80;

/// What byte 2 holds when byte 1 says so.
constexpr uint8_t passTwoListingBit = 0x01;
constexpr uint8_t listingOnStandardOutputBit = 0x02;
constexpr const char* errorLimits[] = {"--max-errors=50", "--max-errors=1", "--max-errors=3", "--max-errors=10"};

std::vector<std::string> options_from(uint8_t switches, uint8_t kinds, uint8_t more) {
    std::vector<std::string> options = {std::string("-o") + objectName};
    options.push_back(more & listingOnStandardOutputBit ? std::string("-l-") : std::string("-l") + listingName);
    if (more & passTwoListingBit) options.push_back("-l");
    // A runaway input stops early, as a user's build would with a limit.
    options.push_back(errorLimits[(more >> 2) & 3]);
    const char* letters[] = {"-i", "-z", "-c", "-m", "-t", "-u", "-g", "-p"};
    for (int bit = 0; bit < 8; ++bit) {
        if (switches & (1u << bit)) options.push_back(letters[bit]);
    }
    int format = kinds & 3;
    if (format == 1) options.push_back("-s1");
    if (format == 2) options.push_back("-s2");
    if (kinds & gnuFormBit) options.push_back("--error-format=gnu");
    if (kinds & 0x20) options.push_back("--cpu=8042");
    if (kinds & dependencyBit) options.push_back(std::string("--deps=") + dependencyName);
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
void check_intel_hex(const std::string& text, const AssemblyResult& result) {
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
            if (!result.used[at] || result.memory[at] != byte) fail("hex data differs from the image", std::string(line));
        }
        dataBytes += static_cast<uint32_t>(length);
    }
    uint32_t used = 0;
    for (uint32_t address = 0; address < result.memorySize; ++address) used += result.used[address] ? 1 : 0;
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

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

bool is_number(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

/// The N of the summary "N errors in pass P." (after "L lines read, " in pass
/// 1) that ends a failed pass's standard output, or -1. Only the last line
/// counts: a `message` directive may print a line of that form, too.
long summary_count(std::string_view standardOutput) {
    const std::vector<std::string_view> lines = lines_of(standardOutput);
    if (lines.empty()) return -1;
    std::string_view line = lines.back();
    const size_t read = line.find(" lines read, ");
    if (read != std::string_view::npos && is_number(line.substr(0, read))) line.remove_prefix(read + 13);
    const size_t space = line.find(' ');
    if (space == std::string_view::npos || space > 9 || !is_number(line.substr(0, space))) return -1;
    const std::string_view rest = line.substr(space);
    if (rest != " error in pass 1." && rest != " errors in pass 1." && rest != " error in pass 2." &&
        rest != " errors in pass 2.") {
        return -1;
    }
    return std::stol(std::string(line.substr(0, space)));
}

/// In the GNU form every error is one "file:line:column: error: text" line on standard error.
void check_error_count(const MemoryPlatform& platform, int status) {
    long errorLines = 0;
    for (std::string_view line : lines_of(platform.standard_error_text())) {
        if (line.find(": error: ") != std::string_view::npos) ++errorLines;
    }
    const long summary = status == 3 ? summary_count(platform.standard_output_text()) : -1;
    if (summary >= 0 && summary != errorLines) {
        fail("error lines differ from the summary's count",
             std::to_string(errorLines) + " lines, summary " + std::to_string(summary) + "\n" +
                 platform.standard_error_text());
    }
    if (status == 0 && errorLines != 0) fail("error lines in a clean run", platform.standard_error_text());
}

void check_failed_run_outputs(const MemoryPlatform& platform) {
    for (const char* name : {objectName, debugName, dependencyName, temporaryDependencyName}) {
        if (platform.has_file(name)) fail("a failed run left an output", name);
    }
}

/// The platform holds the inputs and the run's outputs only, and the real
/// folder holds none of the outputs.
void check_files_written(const MemoryPlatform& platform) {
    static const std::string allowed[] = {"main.a48", "inc.a48", "inc.bin", "inc.s19", "inc.hex", objectName,
                                          listingName, debugName, dependencyName};
    for (const std::string& name : platform.file_names()) {
        if (std::find(std::begin(allowed), std::end(allowed), name) == std::end(allowed)) {
            fail("a file the run should not write", name);
        }
    }
    for (const std::string& name : allowed) {
        if (std::filesystem::exists(name)) fail("a file written outside the in-memory platform", name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t switches = data[0], kinds = data[1];
    const size_t header = kinds & moreOptionsBit ? 3 : 2;
    if (size < header) return 0;
    const uint8_t more = header == 3 ? data[2] : 0;
    std::string_view rest(reinterpret_cast<const char*>(data + header), size - header);
    size_t split = rest.find('\0');
    std::string source(rest.substr(0, split));
    std::string included(split == std::string_view::npos ? std::string_view() : rest.substr(split + 1));
    static const char* includeNames[] = {"inc.a48", "inc.bin", "inc.s19", "inc.hex"};

    MemoryPlatform platform;
    platform.add_file("main.a48", source);
    platform.add_file(includeNames[(kinds >> 2) & 3], included);
    tolva::AssemblerOptions options;
    try {
        options = tolva::parse_command_line(options_from(switches, kinds, more), platform);
    } catch (const tolva::ExitRequest& request) {
        fail("the options the fuzzer makes are refused", std::to_string(request.status));
    }
    const AssemblyResult result = tolva::assemble(options, platform);
    const int status = result.exitStatus;
    if (status != 0 && status != 1 && status != 2 && status != 3 && status != 4 && status != 127) {
        fail("undocumented exit status", std::to_string(status));
    }
    if (status == 0 && (kinds & 3) == 2) {
        const std::string* hex = platform.file(objectName);
        if (hex == nullptr) fail("no Intel-hex file after a clean run", "");
        check_intel_hex(*hex, result);
    }
    if (const std::string* listing = platform.file(listingName)) check_listing_widths(*listing, options.pageWidth);
    if (kinds & gnuFormBit) check_error_count(platform, status);
    if (status != 0) check_failed_run_outputs(platform);
    check_files_written(platform);
    return 0;
}
