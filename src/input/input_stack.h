#pragma once
// The stack of open inputs (source files and macro expansions) and the line
// reader that delivers the next line of the top input into the line buffer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "input/files_read.h"
#include "symbols/macro_body.h"
#include "tolva/error_code.h"
#include "tolva/platform.h"

namespace tolva {

struct InputContext;
class LineBuilder;

/// The macro code reads the lines of its levels: it hands itself in as the
/// source of those lines with every macro level it pushes.
class MacroLineSource {
  public:
    /// Reads the next line of the macro level on top into `line` and finishes
    /// it; returns whether the line ended the expansion, whose level is popped then.
    virtual bool read_macro_line(LineBuilder& line) = 0;

  protected:
    ~MacroLineSource() = default;
};

/// What only a file level has: the file and its buffered block.
struct FileInput {
    std::unique_ptr<InputFile> file;
    uint8_t* block = nullptr;                  // its block in the input stack's buffers
    size_t blockLength = 0;                    // the bytes of the file in the block; the 0x1A follows them
    size_t readPosition = 0;                   // into the block
    int16_t number = 0;                        // number within the pass
    bool endPending = false;                   // an unterminated last line was delivered; the next read ends the file
    bool readFailed = false;                   // the data ends early because reading the file failed
};

/// What only a macro level has: the body being replayed and its arguments.
struct MacroInput {
    std::shared_ptr<const MacroBody> body;
    size_t readPosition = 0;                   // into the body
    std::string arguments;                     // separated by 0x1F
    uint16_t expansionNumber = 0;              // the number that replaces the local-name placeholder
    uint16_t repetitionsLeft = 0;              // a repetition block's replays still to come after this one
    std::vector<std::string> repetitionArguments;  // an irp or irpc block's argument of each replay; empty for rept
    int16_t conditionalDepth = 0;              // the open conditions when the level was pushed
};

/// One open input: a source file or a macro expansion.
struct InputLevel {
    std::string name;                          // the file name as opened, or the macro's name
    uint32_t lineNumber = 0;                   // line ends consumed so far in this level
    std::variant<FileInput, MacroInput> source;

    bool is_macro() const { return std::holds_alternative<MacroInput>(source); }
    FileInput& file() { return std::get<FileInput>(source); }
    const FileInput& file() const { return std::get<FileInput>(source); }
    MacroInput& macro() { return std::get<MacroInput>(source); }
    const MacroInput& macro() const { return std::get<MacroInput>(source); }
};

struct InputStack {
    static constexpr size_t maxLevels = 21;
    static constexpr size_t blockSize = 8192;
    /// The bytes a line may hold before its line end; a longer line is an error.
    static constexpr size_t maxLineLength = 65536;
    static constexpr uint8_t endOfText = 0x1A;

    InputStack();

    std::vector<InputLevel> levels;            // index 0 is the main source file
    /// Per level index: the current block of the file level there, followed by
    /// the 0x1A sentinel. Every open file keeps its block, so the including
    /// file goes on where it stopped without reading again.
    std::array<std::vector<uint8_t>, maxLevels> blocks;
    /// The current line: at most `maxLineLength` characters, a line end and a
    /// terminating 0. Obtained once, with the stack.
    std::vector<char> lineBuffer;
    uint16_t nextFileNumber = 0;
    /// Every file the run opened to read, of every kind and pass.
    FilesRead filesRead;
    /// Set when a pass has met so many errors that its rest is skipped: the
    /// next read closes every level and reports the end of the input.
    bool abandoned = false;
    /// Reads the lines of the macro levels; handed in with every macro level pushed.
    MacroLineSource* macroLines = nullptr;

    int top_index() const { return static_cast<int>(levels.size()) - 1; }
    bool empty() const { return levels.empty(); }
    bool full() const { return levels.size() >= maxLevels; }
    void push_macro(InputLevel level, MacroLineSource& lines) {
        macroLines = &lines;
        levels.push_back(std::move(level));
    }
    void pop() { levels.pop_back(); }
    InputLevel& top() { return levels.back(); }
    const InputLevel& top() const { return levels.back(); }
    /// The innermost level that is a file: macro levels are passed over, down to index 0.
    const InputLevel& innermost_file_level() const;
};

/// Pushes a file level for the named file, notes it among the files read and
/// reads its first block; messages and the debug file show the name as given.
/// Returns false after reporting ErrorCode::nestingLimit or ErrorCode::fileNotFound.
bool open_source_file(InputContext& context, const std::string& fileName);
/// The same for a file that is already open (the include search opened it).
bool open_source_file(InputContext& context, std::unique_ptr<InputFile> file, std::string_view levelName);

/// With "-v", shows on the console's progress stream that the named file is read.
void announce_file(InputContext& context, std::string_view name);

/// Delivers the next line of the top input into the line buffer; false when the
/// input of the pass is exhausted (the stack is empty).
bool read_line(InputContext& context);

/// The line number and file number of the innermost file level.
uint32_t current_file_line(const InputStack& in);
int16_t current_file_number(const InputStack& in);

}  // namespace tolva
