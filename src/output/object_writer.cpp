#include "output/object_writer.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "exit_status.h"
#include "listing/listing.h"
#include "listing/message_printer.h"
#include "output/object_formats.h"
#include "tolva/assembler_options.h"
#include "tolva/platform.h"

namespace tolva {

namespace {

/// What the steps of writing the object file read and report into.
struct Writer {
    const ObjectFile& object;
    const MemoryImage& image;
    Platform& platform;
    MessagePrinter& messages;
    ListingState& listing;
    const AssemblerOptions& options;

    void print(const std::string& text) { messages.print(text); }
};

std::string start_address_line(uint16_t address) {
    char line[64];
    std::snprintf(line, sizeof line, "Program start address is at $%04x (%u).\n", address, address);
    return line;
}

// Both ends of the range count, hence the + 1: $0100 through $01ff gives 511 - 256 + 1 = 512
// bytes. `first` is cast to signed to keep the subtraction in signed arithmetic, and the long
// matches %ld.
std::string binary_summary(const BinaryRange& range) {
    if (!range.hasCode) return "No code generated.\n";
    char line[128];
    std::snprintf(line, sizeof line, "Wrote binary from address $%04x through $%04x.\nTotal size %ld bytes.\n",
                  range.first, static_cast<unsigned>(range.last),
                  static_cast<long>(range.last - static_cast<int32_t>(range.first) + 1));
    return line;
}

std::string outside_range_line(uint16_t address, const AddressRange& range) {
    char line[96];
    std::snprintf(line, sizeof line, "Used memory at $%04x is outside the binary range $%04x-$%04x.\n", address,
                  range.first, range.last);
    return line;
}

std::unique_ptr<OutputStream> create(Writer& writer, StreamMode mode) {
    const std::string& name = writer.object.name;
    std::unique_ptr<OutputStream> file = writer.platform.create_output(name, mode);
    if (!file) {
        writer.messages.cannot_create(name);
        throw ExitRequest{exit_status::fileError};
    }
    return file;
}

/// Closes the file; a write or close that failed removes what was written
/// (unless it is a device) and ends the run.
void finish(Writer& writer, OutputStream& file) {
    if (file.close()) return;
    const std::string& name = writer.object.name;
    writer.messages.error_writing(name);
    if (writer.platform.is_regular_file(name)) writer.platform.remove_file(name);
    throw ExitRequest{exit_status::fileError};
}

void write_records(Writer& writer) {
    const ObjectFile& object = writer.object;
    std::unique_ptr<OutputStream> file = create(writer, StreamMode::text);
    bool srecords = object.format == ObjectFormat::srecords;
    if (writer.options.verbose) {
        writer.print(std::string("Writing ") + (srecords ? "s-records" : "intel-hex") + " file \"" + object.name +
                     "\".\n");
    }
    // With fill byte 0x00 a missing start address becomes 0 here, so the verbose line below then
    // reports $0000 (0) instead of being left out.
    const uint16_t start = effective_start_address(object.startAddress, writer.image.fill_byte());
    file->write(srecords ? format_srecords(writer.image, object.limit, start)
                         : format_intel_hex(writer.image, object.limit, start));
    if (writer.options.verbose && start != noStartAddress) writer.print(start_address_line(start));
    finish(writer, *file);
}

/// The range the command line names, whole; a used address outside it ends
/// the run before any file is written.
BinaryRange named_range(Writer& writer, const AddressRange& named) {
    std::optional<uint16_t> outside = first_used_outside(writer.image, writer.object.limit, named.first, named.last);
    if (outside) {
        const std::string line = outside_range_line(*outside, named);
        writer.print(line);
        copy_to_listing_file(writer.listing, line + "\f");
        throw ExitRequest{exit_status::assemblyErrors};
    }
    return BinaryRange{true, named.first, named.last};
}

void write_binary(Writer& writer) {
    const ObjectFile& object = writer.object;
    const bool verbose = writer.options.verbose;
    const bool hasStart = object.startAddress != noStartAddress;
    if (verbose) {
        writer.print("Checking binary file boundaries.\n");
        writer.messages.flush();
    }
    const BinaryRange range = object.binaryRange ? named_range(writer, *object.binaryRange)
                                                 : find_binary_range(writer.image, object.limit);
    list_binary_summary(writer.listing, writer.options, binary_summary(range),
                        hasStart ? start_address_line(object.startAddress) : std::string());
    std::unique_ptr<OutputStream> file;
    if (range.hasCode) {
        file = create(writer, StreamMode::binary);
        if (verbose) writer.print("Writing binary file \"" + object.name + "\".\n");
        file->write(binary_image(writer.image, range, object.limit));
    }
    if (verbose) {
        writer.print(binary_summary(range));
        if (hasStart) writer.print(start_address_line(object.startAddress));
    }
    if (file) finish(writer, *file);
}

}  // namespace

void write_object_file(const ObjectFile& object, const MemoryImage& image, Platform& platform,
                       MessagePrinter& messages, ListingState& listing, const AssemblerOptions& options) {
    Writer writer{object, image, platform, messages, listing, options};
    if (object.format == ObjectFormat::binary) write_binary(writer);
    else write_records(writer);
}

}  // namespace tolva
