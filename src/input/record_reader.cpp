/*
 * Turns the text of S-record and Intel-hex files into bytes in a ByteSink. The reading loop takes
 * each line from a TextLineReader as a view into the reader's own buffer, has it decoded into a
 * self-contained RecordLine, and hands the decoded bytes to the sink. The reader works in layers,
 * from blocks to bytes to characters to lines, and keeps its place between calls.
 */
#include "input/record_reader.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "ascii.h"
#include "input/byte_sink.h"
#include "input/input_context.h"
#include "pass_state.h"
#include "reporter.h"
#include "tolva/assembler_options.h"
#include "tolva/platform.h"

namespace tolva {

int TextLineReader::next_byte() {
    if (blockPosition == blockLength) {
        if (atEnd) return endOfData;
        blockLength = file.read(block.data(), block.size());
        blockPosition = 0;
        // A short block is the last one; a failed read ends the data too.
        if (blockLength < block.size() || file.failed()) atEnd = true;
        // A file that exactly fills its last block shows its end only here, as a read of no bytes.
        if (blockLength == 0) return endOfData;
    }
    return block[blockPosition++];
}

int TextLineReader::next_char() {
    // endOfData also stands for "nothing held". After a carriage return at the very end of the
    // file, the next call therefore asks next_byte again, which still reports the end.
    int c = heldByte;
    if (c == endOfData) c = next_byte();
    else heldByte = endOfData;
    // A held byte passes this test too: CR CR LF gives one carriage return and then a line feed.
    if (c != '\r') return c;
    int following = next_byte();
    if (following == '\n') return '\n';
    heldByte = following;
    return c;
}

bool TextLineReader::next_line(std::string_view& line) {
    size_t length = 0;
    while (length < pieceLength) {
        int c = next_char();
        if (c == endOfData) {
            // Only an end with nothing collected means no more lines; otherwise the unterminated
            // last line is delivered first.
            if (length == 0) return false;
            break;
        }
        if (c == '\n') break;
        text[length++] = static_cast<char>(c);
    }
    line = std::string_view(text.data(), length);
    return true;
}

namespace {

RecordLine invalid_line() {
    RecordLine record;
    record.kind = RecordKind::invalid;
    return record;
}

/// Where the fields of a data record lie and how its checksum is formed.
struct RecordLayout {
    size_t addressAt;
    size_t dataAt;
    bool onesComplement;   // S-records; Intel hex uses the two's complement
};

// Character offsets in the line: an S1 line has its count at 2, address at 4 and data at 8; an
// Intel line has its length at 1, address at 3, type at 7 and data at 9.
constexpr RecordLayout sRecordLayout{4, 8, true};
constexpr RecordLayout intelLayout{3, 9, false};

/// Shows the line count on the console's progress stream at every 100th line, or every 25th in verbose mode.
void show_progress(InputContext& context, uint32_t count) {
    if (!context.options.shows_progress() || context.pass.repeating) return;
    if (count % 100 != 0 && !(context.options.verbose && count % 25 == 0)) return;
    char text[32];
    std::snprintf(text, sizeof text, "Reading line %5u\r", static_cast<unsigned>(count));
    context.progress.write(text);
}

}  // namespace

int hex_pair(std::string_view line, size_t position) {
    if (position + 1 >= line.size()) return -1;
    int high = ascii::hex_digit_value(line[position]);
    int low = ascii::hex_digit_value(line[position + 1]);
    if (high < 0 || low < 0) return -1;
    return high * 16 + low;
}

RecordLine decode_record_line(std::string_view line) {
    RecordLine record;
    if (line.empty() || line[0] == ';') return record;
    int length = 0;
    RecordLayout layout{};
    if (line[0] == 'S') {
        if (line.size() < 2 || line[1] != '1') return record;
        int count = hex_pair(line, 2);
        if (count < 0) return invalid_line();
        // A count of 0x13 is 19, which leaves 16 data bytes. A count below 4 leaves less than 1
        // and is rejected by the range check below.
        length = count - 3;
        layout = sRecordLayout;
    } else if (line[0] == ':') {
        // The type is tested before the length, so a record of another type is skipped whatever
        // its length field holds.
        int type = hex_pair(line, 7);
        if (type < 0) return invalid_line();
        if (type != 0) return record;
        length = hex_pair(line, 1);
        if (length < 0) return invalid_line();
        layout = intelLayout;
    } else {
        return invalid_line();
    }
    // This bound also keeps the decoding loop inside the record's byte array.
    if (length < 1 || length > static_cast<int>(RecordLine::maxData)) return invalid_line();
    int high = hex_pair(line, layout.addressAt);
    int low = hex_pair(line, layout.addressAt + 2);
    if (high < 0 || low < 0) return invalid_line();
    // The S-record count covers the address and the checksum: it is the length plus 3.
    auto sum = static_cast<unsigned>(layout.onesComplement ? length + 3 : length);
    // The Intel type byte belongs to the sum as well, but it is 0 for the records that get here.
    sum += static_cast<unsigned>(high + low);
    record.kind = RecordKind::data;
    record.address = static_cast<uint16_t>(high * 256 + low);
    record.length = static_cast<size_t>(length);
    for (size_t i = 0; i < record.length; ++i) {
        int byte = hex_pair(line, layout.dataAt + 2 * i);
        // The record stays data with valid still false, so the caller places the bytes before the
        // bad pair and then fails.
        if (byte < 0) return record;
        record.bytes[i] = static_cast<uint8_t>(byte);
        sum += static_cast<unsigned>(byte);
        ++record.decoded;
    }
    int checksum = hex_pair(line, layout.dataAt + 2 * record.length);
    if (checksum < 0) return record;
    unsigned low8 = sum & 0xFFu;
    // S104100041AA sums to 04+10+00+41 = 55 hex, so AA is expected; :0110000041AE sums to 52 hex,
    // so AE is expected. The final mask turns 0x100 into 0 when the low byte is 0.
    unsigned expected = layout.onesComplement ? 0xFFu - low8 : (0x100u - low8) & 0xFFu;
    record.valid = static_cast<unsigned>(checksum) == expected;
    return record;
}

ErrorCode read_record_file(InputContext& context, ByteSink& sink, InputFile& file, const std::string& name) {
    TextLineReader reader(file);
    size_t budget = includeByteBudget;
    bool placing = false;        // a data record has been placed: later ones keep their distance to it
    uint16_t expectedAddress = 0;
    uint32_t lineCount = 0;
    std::string_view line;
    while (budget > 0 && reader.next_line(line)) {
        show_progress(context, ++lineCount);
        const RecordLine record = decode_record_line(line);
        if (record.kind == RecordKind::invalid) return ErrorCode::invalidRecordLine;
        if (record.kind == RecordKind::skipped) continue;
        if (placing) {
            // The difference wraps at 16 bits: with 0x0110 expected, a record at 0x0100 gives
            // 0xFFF0, a step back by 16.
            sink.skip_bytes(static_cast<uint16_t>(record.address - expectedAddress));
        }
        placing = true;
        // Capping at the budget keeps the unsigned subtraction below from wrapping.
        const size_t placed = std::min(record.decoded, budget);
        for (size_t i = 0; i < placed; ++i) sink.emit_byte(record.bytes[i]);
        expectedAddress = static_cast<uint16_t>(record.address + placed);
        budget -= placed;
        // Tested only after placing, so a record with a wrong checksum still leaves its bytes in
        // the sink.
        if (!record.valid) return ErrorCode::invalidRecordLine;
    }
    if (reader.read_failed()) context.reporter.report_read_error(name);
    return sink.deferred_error();
}

}  // namespace tolva
