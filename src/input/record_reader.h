#pragma once
// Reading S-record and Intel-hex files into target memory: a text-line reader
// over a platform file, the decoding and checksum rules of one record line, and
// the reader that places a whole file's data at the location counter.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tolva/error_code.h"
#include "tolva/platform.h"

namespace tolva {

class ByteSink;
struct InputContext;

/// The data bytes one binary, S-record or Intel-hex include may place.
inline constexpr size_t includeByteBudget = 16384;

/// Delivers a file as text lines, the way a text stream with a 128-byte line
/// buffer does: a carriage return directly before a line feed is dropped, a
/// line end ends a line, and a line longer than `pieceLength` characters comes
/// in pieces of `pieceLength` characters, each one a line of its own (a line
/// end directly after a full piece therefore ends an empty line). The last line
/// of a file needs no line end.
class TextLineReader {
  public:
    static constexpr size_t pieceLength = 127;

    explicit TextLineReader(InputFile& file) : file(file) {}

    /// The next line without its line end, valid until the next call; false at
    /// the end of the file. A failed read of the file ends its data.
    bool next_line(std::string_view& line);

    /// True when the data ended because reading the file failed.
    bool read_failed() const { return file.failed(); }

  private:
    static constexpr int endOfData = -1;
    /// The next byte of the file, or endOfData.
    int next_byte();
    /// The next character with a carriage return before a line feed dropped.
    int next_char();

    InputFile& file;
    std::array<uint8_t, 4096> block{};
    size_t blockLength = 0;
    size_t blockPosition = 0;
    bool atEnd = false;
    int heldByte = endOfData;   // a byte read ahead after a carriage return
    std::array<char, pieceLength> text{};
};

/// What one record line holds.
enum class RecordKind : uint8_t {
    skipped,   ///< an empty line, a comment, or a record that carries no placed data
    data,      ///< an S1 or Intel type 00 record
    invalid,   ///< a line that makes the include fail with ErrorCode::invalidRecordLine
};

/// One decoded record line. For a data record, `address` and `length` come
/// from the header; `bytes` holds the data pairs decoded in order, `decoded` of
/// them, and `valid` tells whether every pair and the checksum were right. A
/// bad pair among the data stops the decoding there (`decoded` bytes before it).
/// A line whose header is bad is `invalid` and has nothing decoded.
struct RecordLine {
    static constexpr size_t maxData = 56;

    RecordKind kind = RecordKind::skipped;
    uint16_t address = 0;
    size_t length = 0;
    size_t decoded = 0;
    bool valid = false;
    std::array<uint8_t, maxData> bytes{};
};

/// The value of the two hexadecimal digits at `position` of the line (upper or
/// lower case), or -1 when either is missing or not a hexadecimal digit.
int hex_pair(std::string_view line, size_t position);

/// Decodes a line of an S-record or Intel-hex file. The first character
/// decides: none or ";" skip the line; "S" is an S-record, of which only S1
/// carries data (checksum: the one's complement of the low byte of the sum of
/// the count, address and data bytes); ":" is an Intel-hex record, of which
/// only type 00 carries data (checksum: the two's complement of the low byte of
/// the sum of the length, address and data bytes); any other character makes
/// the line invalid. A data length outside 1 to 56 is invalid; characters
/// after the checksum are not examined.
RecordLine decode_record_line(std::string_view line);

/// Reads the named S-record or Intel-hex file and places its data bytes in
/// the sink: the first data record's bytes at the location counter, every
/// later record at its distance from the first (the statement's byte count is
/// moved by the difference of the addresses, which may be negative), at most
/// `includeByteBudget` bytes in all; reading stops after the record in which
/// the budget runs out. Writes the line-count progress message. Returns
/// ErrorCode::invalidRecordLine at the first invalid line (the bytes placed before it stay),
/// otherwise the statement's deferred error. `name` is the file's name in messages.
ErrorCode read_record_file(InputContext& context, ByteSink& sink, InputFile& file, const std::string& name);

}  // namespace tolva
