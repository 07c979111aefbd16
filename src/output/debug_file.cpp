#include "output/debug_file.h"

#include <new>

#include "codegen/segments.h"
#include "product.h"
#include "statement_record.h"
#include "symbols/symbol_table.h"

namespace tolva {

bool DebugFile::open(Platform& platform, const std::string& fileName) {
    stream = open_debug_file(platform, fileName, debugIdentification, debugFormatVersion, debugFileType,
                             copyrightLine);
    if (!stream) return false;
    section = Section::processorCode;
    return true;
}

void DebugFile::write_processor_code(uint32_t code) {
    if (section != Section::processorCode) return;
    put_be32(*stream, code);
    section = Section::fileNames;
}

void DebugFile::source_file_opened(std::string_view name) {
    if (section == Section::fileNames) write_file_name_record(*stream, name);
}

void DebugFile::write_symbols(SymbolTable& symbols) {
    if (section != Section::fileNames) return;
    stream->put('\0');
    symbols.walk_in_order([&](const Symbol& symbol) {
        if (symbol.type == SymbolType::constant || symbol.type == SymbolType::variable) {
            write_symbol_record(*stream, symbol);
        }
    });
    stream->put('\0');
    section = Section::lineRecords;
}

ErrorCode DebugFile::statement_assembled(const StatementRecord& statement) {
    // A statement without bytes must stay out: the first record at an address wins, so one at
    // 0x0100 would shut out the instruction that follows there.
    if (!keeps_line_records() || statement.byteCount == 0 || statement.segment != segment::code ||
        !statement.fromSource) {
        return ErrorCode::ok;
    }
    // Only the first add allocates, for the whole table.
    try {
        lineRecords.add(LineRecord{statement.address, statement.fileNumber, statement.line});
    } catch (const std::bad_alloc&) {
        return ErrorCode::noMemory;
    }
    return ErrorCode::ok;
}

void DebugFile::write_line_records() {
    if (section != Section::lineRecords) return;
    // The qualifier reaches the free function, which this member's name hides.
    tolva::write_line_records(*stream, lineRecords);
    section = Section::finished;
}

bool DebugFile::close() {
    if (!stream) return true;
    const bool written = stream->close();
    stream.reset();
    section = Section::none;
    return written;
}

}  // namespace tolva
