#pragma once
// The source-level debug-information file: a self-checking text header, the
// processor code, the names of the source files, the values of the symbols and
// the records that map code addresses to source files and lines. Every number
// in the file is big-endian.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tolva/platform.h"

namespace tolva {

struct Symbol;

/// The identification text of the header.
inline constexpr std::string_view debugIdentification = "This is a Marlowick source-level debug information file";
/// The format version, shown in the header as 0.60.
inline constexpr unsigned debugFormatVersion = 60;
/// The file type the run asks for; the header stores it with bit 0 set.
inline constexpr uint16_t debugFileType = 0;

/// One address-to-line record: the statement whose first byte lies at `address`
/// came from line `line` of source file `fileNumber` (0 the main file, then the
/// included files in the order the pass opened them).
struct LineRecord {
    uint16_t address = 0;
    int16_t fileNumber = 0;
    uint32_t line = 0;
};

/// The line records of pass 2, at most one per target address: the first one
/// made for an address stays. The records sit in one table indexed by address,
/// obtained when the first record is made, so adding a record never allocates
/// and the records come out in ascending address order without sorting.
class LineRecordTable {
  public:
    /// Keeps the record unless its address has one already. Throws
    /// std::bad_alloc when the table cannot be obtained.
    void add(const LineRecord& record);

    /// The number of records kept.
    size_t size() const { return count; }

    /// Calls `visit(const LineRecord&)` for every record in ascending address order.
    template <class Visit>
    void walk_in_order(Visit&& visit) const {
        for (size_t address = 0; address < slots.size(); ++address) {
            const Slot& slot = slots[address];
            if (slot.present) visit(LineRecord{static_cast<uint16_t>(address), slot.fileNumber, slot.line});
        }
    }

  private:
    struct Slot {
        int16_t fileNumber = 0;
        uint32_t line = 0;
        bool present = false;
    };
    std::vector<Slot> slots;  // empty, or one slot per target address
    size_t count = 0;
};

/// Creates the debug file in binary mode and writes its header in one write:
/// "INFO", the header size as two characters, six backspaces, the
/// identification, " [v.vv]", CR LF, the copyright line, CR LF, 0x1A, 0x00, the
/// type word (`type` | 1) and the checksum. Returns null, with nothing left
/// open, when `version` is above 999, the file cannot be created or the header
/// cannot be written.
std::unique_ptr<OutputStream> open_debug_file(Platform& platform, const std::string& fileName,
                                              std::string_view identification, unsigned version, uint16_t type,
                                              std::string_view copyright);

/// Writes a 16-bit value, high byte first.
void put_be16(OutputStream& stream, uint16_t value);

/// Writes a 32-bit value, high byte first.
void put_be32(OutputStream& stream, uint32_t value);

/// Writes the record naming one source file: the length byte and the name
/// (cut to 255 characters, which the length byte can count).
void write_file_name_record(OutputStream& stream, std::string_view name);

/// Writes the record of a constant or variable: the length byte, the name, the
/// flags and the value in 2 bytes, or in 4 when its high 16 bits are not 0
/// (or the flags have bit 7 set already). Bit 7 of the written flags marks the
/// 4-byte value; the symbol itself is not changed.
void write_symbol_record(OutputStream& stream, const Symbol& symbol);

/// Writes the line records in ascending address order and the 00 that ends
/// them: a long record (0x80 | file, line, address) where a short one
/// (line step 1..127, address step 1..255) does not fit; a record with the
/// file and line of the last written one is left out. The file stores lines
/// in 16 bits: a statement on a line past 65535 gets no record.
void write_line_records(OutputStream& stream, const LineRecordTable& records);

}  // namespace tolva
