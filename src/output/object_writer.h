#pragma once
// Writing the object file from the memory image after a clean pass 2.

#include <cstdint>
#include <optional>
#include <string>

#include "tolva/assembler_options.h"

namespace tolva {

struct ListingState;
class MemoryImage;
class MessagePrinter;
class Platform;

/// The object formats: 0 binary, 1 S-records, 2 Intel hex.
enum class ObjectFormat : uint16_t { binary = 0, srecords = 1, intelHex = 2 };

/// What goes into the object file and where.
struct ObjectFile {
    std::string name;
    ObjectFormat format;
    /// The used addresses below it are written.
    uint32_t limit;
    /// The start address of the program, or `noStartAddress`.
    uint16_t startAddress;
    /// The addresses a binary file holds, whatever is used; without it the
    /// file spans the used addresses. Record files ignore it.
    std::optional<AddressRange> binaryRange;
};

/// Writes the used addresses of the image in the format, with the verbose
/// messages ("-v" of `options`) on `messages` and (for binary files) the summary in the
/// listing. Ends the run with status 2 when the file cannot be created or written,
/// and with status 3, writing no file, when a used address lies outside the
/// binary range.
void write_object_file(const ObjectFile& object, const MemoryImage& image, Platform& platform,
                       MessagePrinter& messages, ListingState& listing, const AssemblerOptions& options);

}  // namespace tolva
