#pragma once
// The owner of the debug-information file. Its sections follow one another:
// the header, the processor code, the names of the source files, the symbols
// and the line records. Each event of the run writes or keeps what belongs to
// the section the file is in, and nothing else writes to the file.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "output/debug_info.h"
#include "tolva/error_code.h"
#include "tolva/platform.h"

namespace tolva {

class SymbolTable;
struct StatementRecord;

class DebugFile {
  public:
    /// Creates the file and writes its header; false, with nothing open, when
    /// it cannot be created or written.
    bool open(Platform& platform, const std::string& fileName);


    /// Writes the processor code that follows the header.
    void write_processor_code(uint32_t code);

    /// Names a source file the input opened. Only the files opened before the
    /// symbols are written (those of pass 1) are named, in their order.
    void source_file_opened(std::string_view name);

    /// Ends the file names with 00, writes a record per constant and variable
    /// in collation order and the 00 that ends the symbols.
    void write_symbols(SymbolTable& symbols);

    /// Whether statements are taken for line records: from the symbols to the line records.
    bool keeps_line_records() const { return section == Section::lineRecords; }

    /// Keeps the line record of a statement that emitted code, unless its
    /// address has one already. ErrorCode::noMemory when the record table
    /// cannot be obtained.
    ErrorCode statement_assembled(const StatementRecord& statement);

    /// Writes the line records kept and the 00 that ends them.
    void write_line_records();

    bool is_open() const { return stream != nullptr; }

    /// Closes the file; false when a write on the way failed. True when it was never opened.
    bool close();

  private:
    enum class Section : uint8_t { none, processorCode, fileNames, lineRecords, finished };

    std::unique_ptr<OutputStream> stream;
    LineRecordTable lineRecords;
    Section section = Section::none;
};

}  // namespace tolva
