#include "output/object_writer.h"

#include <cstdio>
#include <memory>

#include "assembly.h"
#include "exit_status.h"
#include "listing/listing.h"
#include "output/object_formats.h"

namespace tolva {

namespace {

void print(Assembly& as, const std::string& text) { as.platform.standard_output().write(text); }

std::string start_address_line(uint16_t address) {
    char line[64];
    std::snprintf(line, sizeof line, "Program start address is at $%04x (%u).\n", address, address);
    return line;
}

std::string binary_summary(const BinaryRange& range) {
    if (!range.hasCode) return "No code generated.\n";
    char line[128];
    std::snprintf(line, sizeof line, "Wrote binary from address $%04x through $%04x.\nTotal size %ld bytes.\n",
                  range.first, static_cast<unsigned>(range.last),
                  static_cast<long>(range.last - static_cast<int32_t>(range.first) + 1));
    return line;
}

std::unique_ptr<OutputStream> create(Assembly& as, const std::string& name, StreamMode mode) {
    std::unique_ptr<OutputStream> file = as.platform.create_output(name, mode);
    if (!file) {
        print(as, "Can't create output file " + name + ".\n");
        throw ExitRequest{exit_status::fileError};
    }
    return file;
}

/// Closes the file; a write or close that failed removes what was written
/// (unless it is a device) and ends the run.
void finish(Assembly& as, OutputStream& file, const std::string& name) {
    if (file.close()) return;
    print(as, "Error writing output file " + name + ".\n");
    if (as.platform.is_regular_file(name)) as.platform.remove_file(name);
    throw ExitRequest{exit_status::fileError};
}

void write_records(Assembly& as, const std::string& name, ObjectFormat format, uint32_t limit) {
    std::unique_ptr<OutputStream> file = create(as, name, StreamMode::text);
    bool srecords = format == ObjectFormat::srecords;
    if (as.options.verbose) {
        print(as, std::string("Writing ") + (srecords ? "s-records" : "intel-hex") + " file \"" + name + "\".\n");
    }
    as.location.startAddress = effective_start_address(as.location.startAddress, as.image.fill_byte());
    file->write(srecords ? format_srecords(as.image, limit, as.location.startAddress)
                         : format_intel_hex(as.image, limit, as.location.startAddress));
    if (as.options.verbose && as.location.startAddress != noStartAddress) {
        print(as, start_address_line(as.location.startAddress));
    }
    finish(as, *file, name);
}

void write_binary(Assembly& as, const std::string& name, uint32_t limit) {
    const bool verbose = as.options.verbose;
    const bool hasStart = as.location.startAddress != noStartAddress;
    if (verbose) {
        print(as, "Checking binary file boundaries.\n");
        as.platform.standard_output().flush();
    }
    BinaryRange range = find_binary_range(as.image, limit);
    if (as.listing.is_file()) {
        write_listing(as, binary_summary(range));
        if (hasStart) {
            write_listing(as, start_address_line(as.location.startAddress));
            listing_line_done(as);
        }
        write_listing(as, "\f");
    }
    std::unique_ptr<OutputStream> file;
    if (range.hasCode) {
        file = create(as, name, StreamMode::binary);
        if (verbose) print(as, "Writing binary file \"" + name + "\".\n");
        file->write(binary_image(as.image, range));
    }
    if (verbose) {
        print(as, binary_summary(range));
        if (hasStart) print(as, start_address_line(as.location.startAddress));
    }
    if (file) finish(as, *file, name);
}

}  // namespace

void write_object_file(Assembly& as, const std::string& name, ObjectFormat format, uint32_t limit) {
    if (format == ObjectFormat::binary) write_binary(as, name, limit);
    else write_records(as, name, format, limit);
}

}  // namespace tolva
