#include "input/input_stack.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "assembly.h"
#include "listing/diagnostics.h"
#include "output/debug_info.h"

namespace tolva {

InputStack::InputStack() { levels.reserve(maxLevels); }

const InputLevel& InputStack::innermost_file_level() const {
    size_t index = levels.size() - 1;
    while (index > 0 && levels[index].is_macro()) --index;
    return levels[index];
}

namespace {

/// Reads the next bytes of the level's file into its block and marks their end; returns their number.
size_t fill_block(InputLevel& level) {
    const size_t count = level.file->read(level.block, InputStack::blockSize);
    level.block[count] = InputStack::endOfText;
    if (level.file->failed()) level.readFailed = true;
    return count;
}

/// Reads the first block of the file level on top into its buffer.
void load_first_block(Assembly& as) {
    InputStack& in = as.input;
    InputLevel& level = in.top();
    std::vector<uint8_t>& block = in.blocks[static_cast<size_t>(in.top_index())];
    block.assign(InputStack::blockSize + InputStack::lineRoom, InputStack::endOfText);
    level.block = block.data();
    fill_block(level);
}

/// Bytes a line keeps: tabs and everything from the space up; other control characters are dropped.
constexpr bool is_kept(uint8_t byte) { return byte == '\t' || byte >= 0x20; }

/// For every byte, whether it ends a run of plain text that is copied as it
/// stands: the bytes that are not kept, and in a macro line also the
/// backslash that starts a substitution. A table, as every byte of the source
/// is tested: computed, the test costs about 5 % of a whole run.
using RunEnds = std::array<bool, 256>;

constexpr RunEnds run_ends(bool atBackslash) {
    RunEnds ends{};
    for (size_t byte = 0; byte < ends.size(); ++byte) ends[byte] = !is_kept(static_cast<uint8_t>(byte));
    ends['\\'] = atBackslash;
    return ends;
}

constexpr RunEnds fileRunEnds = run_ends(false);
constexpr RunEnds macroRunEnds = run_ends(true);

class LineBuilder {
  public:
    explicit LineBuilder(char* line) : line(line) {}
    bool full() const { return length == InputStack::lineRoom; }
    size_t room() const { return InputStack::lineRoom - length; }
    void append(char c) { line[length++] = c; }

    /// Appends the bytes at `run` up to the first one that ends the run, at
    /// most `limit` (no more than `room()`); returns their number.
    size_t append_run(const uint8_t* run, size_t limit, const RunEnds& ends) {
        const auto endsRun = [&ends](uint8_t byte) { return ends[byte]; };
        const size_t count = static_cast<size_t>(std::find_if(run, run + limit, endsRun) - run);
        std::memcpy(line + length, run, count);
        length += count;
        return count;
    }

    void finish() {
        line[length++] = '\n';
        line[length] = '\0';
    }
    size_t size() const { return length; }

  private:
    char* line;
    size_t length = 0;
};

void show_progress(Assembly& as) {
    uint16_t number = as.input.top().lineNumber;
    if (number % 100 == 0 || (as.options.verbose && number % 25 == 0)) {
        char text[32];
        std::snprintf(text, sizeof text, "Reading line %5d\r", number);
        as.platform.standard_error().write(text);
    }
}

/// Marks the line for the listing and, for a line of a file, shows the progress.
void deliver(Assembly& as, bool withProgress) {
    if (as.listing.listingLevel > 0) as.listing.listThisLine = true;
    if (withProgress && !as.options.quiet && !as.input.empty()) show_progress(as);
}

/// The file on top has ended; `line` holds what was collected since the last line end.
bool end_file_level(Assembly& as, LineBuilder line) {
    InputStack& in = as.input;
    InputLevel& level = in.top();
    if (level.readFailed) {
        // Reported where the data ends, so that the pass fails instead of
        // taking a damaged file for a complete one.
        level.readFailed = false;
        report_read_error(as, level.name);
    }
    if (line.size() > 0) {
        // The last line has no line end: deliver it as a line of this file,
        // which ends with the next call. (Delivered after the pop, a last
        // line that includes its own file would include it again forever.)
        ++level.lineNumber;
        ++as.pass.linesRead;
        level.endPending = true;
        line.finish();
        deliver(as, true);
        return true;
    }
    line.finish();
    in.levels.pop_back();
    if (in.empty()) {
        in.nextFileNumber = 0;
        return false;
    }
    deliver(as, true);
    return true;
}

/// Reads the next line of the file on top. A line ends at its line end, when
/// it is full (the rest of a longer line is the next line) and at the end of
/// the file, which the 0x1A after the data in the block marks.
bool read_file_line(Assembly& as) {
    LineBuilder line(as.input.lineBuffer.data());
    InputLevel& level = as.input.top();
    if (level.endPending) return end_file_level(as, line);
    const uint8_t* next = level.block + level.readPosition;
    for (;;) {
        next += line.append_run(next, line.room(), fileRunEnds);
        if (line.full()) break;
        if (*next == '\n') {
            ++next;
            ++level.lineNumber;
            ++as.pass.linesRead;
            break;
        }
        if (*next != InputStack::endOfText) {
            ++next;  // other control characters are dropped
            continue;
        }
        level.readPosition = static_cast<size_t>(next - level.block);
        // At the block's end the file goes on in the next block.
        if (level.readPosition == InputStack::blockSize && fill_block(level) > 0) {
            level.offsetOrNumber += InputStack::blockSize;
            next = level.block;
            continue;
        }
        return end_file_level(as, line);
    }
    level.readPosition = static_cast<size_t>(next - level.block);
    line.finish();
    deliver(as, true);
    return true;
}

/// The number of argument fields: a field starts at the beginning and after
/// every separator that is not the last byte of the text.
size_t argument_count(std::string_view arguments) {
    if (arguments.empty()) return 0;
    size_t count = 1;
    for (size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == InputStack::argumentSeparator) ++count;
    }
    return count;
}

std::string_view argument_text(std::string_view arguments, size_t number) {
    size_t start = 0;
    for (size_t field = 1; field < number; ++field) {
        size_t separator = arguments.find(InputStack::argumentSeparator, start);
        if (separator == std::string_view::npos) return {};
        start = separator + 1;
    }
    if (start > arguments.size()) return {};
    size_t end = arguments.find(InputStack::argumentSeparator, start);
    return arguments.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

enum class Substitution { done, lineFull };

/// Replaces a backslash sequence; `position` is at the character after the backslash.
Substitution substitute(const InputLevel& level, size_t& position, LineBuilder& line) {
    const std::string& body = *level.body;
    char next = position < body.size() ? body[position] : '\0';
    if (next == '0') {
        auto digit = static_cast<uint8_t>('0' + argument_count(level.arguments));
        if (is_kept(digit)) line.append(static_cast<char>(digit));
        ++position;
    } else if (next >= '1' && next <= '9') {
        for (char c : argument_text(level.arguments, static_cast<size_t>(next - '0'))) {
            if (line.full()) return Substitution::lineFull;
            line.append(c);
        }
        ++position;
    } else if (next == '?') {
        if (line.room() < 5) return Substitution::lineFull;
        char digits[16];
        std::snprintf(digits, sizeof digits, "%04u", static_cast<unsigned>(level.offsetOrNumber));
        for (int i = 0; i < 4; ++i) line.append(digits[i]);
        ++position;
    } else {
        line.append('\\');
    }
    return line.full() ? Substitution::lineFull : Substitution::done;
}

/// Reads the next line of the macro expansion on top. The end of the body is
/// one more line, which ends the expansion.
bool read_macro_line(Assembly& as) {
    LineBuilder line(as.input.lineBuffer.data());
    InputLevel& level = as.input.top();
    const std::string& body = *level.body;
    const auto* const text = reinterpret_cast<const uint8_t*>(body.data());
    for (;;) {
        const size_t limit = std::min(line.room(), body.size() - level.readPosition);
        level.readPosition += line.append_run(text + level.readPosition, limit, macroRunEnds);
        if (line.full()) break;
        if (level.readPosition == body.size()) {
            line.finish();
            pop_macro_level(as);
            deliver(as, true);
            return true;
        }
        const uint8_t byte = text[level.readPosition++];
        if (byte == '\n') {
            ++level.lineNumber;
            break;
        }
        if (byte == '\\' && substitute(level, level.readPosition, line) == Substitution::lineFull) break;
        // other control characters are dropped
    }
    line.finish();
    deliver(as, false);
    return true;
}

}  // namespace

bool open_source_file(Assembly& as, const std::string& fileName) {
    return open_source_file(as, fileName, fileName);
}

namespace {

bool nesting_limit_reached(Assembly& as) {
    if (as.input.levels.size() < InputStack::maxLevels) return false;
    report_error(as, ErrorCode::nestingLimit);
    return true;
}

void push_file_level(Assembly& as, std::unique_ptr<InputFile> file, std::string_view levelName) {
    InputStack& in = as.input;
    if (as.options.verbose && !as.options.quiet) {
        std::string message = "\rReading from file \"";
        message.append(levelName).append("\"\n");
        as.platform.standard_error().write(message);
    }
    InputLevel level;
    level.name = std::string(levelName);
    level.file = std::move(file);
    level.fileNumber = static_cast<int16_t>(in.nextFileNumber++);
    level.conditionalDepth = as.conditionals.condDepth;
    in.levels.push_back(std::move(level));
    // Pass 1 names the files in the debug file in the order of their numbers.
    if (as.pass.passIndex == 0 && as.debugStream) write_file_name_record(*as.debugStream, levelName);
    load_first_block(as);
}

}  // namespace

bool open_source_file(Assembly& as, const std::string& fileName, std::string_view levelName) {
    if (nesting_limit_reached(as)) return false;
    std::unique_ptr<InputFile> file = as.platform.open_input(fileName);
    if (!file) {
        report_error(as, ErrorCode::fileNotFound);
        return false;
    }
    push_file_level(as, std::move(file), levelName);
    return true;
}

bool open_source_file(Assembly& as, std::unique_ptr<InputFile> file, std::string_view levelName) {
    if (nesting_limit_reached(as)) return false;
    push_file_level(as, std::move(file), levelName);
    return true;
}

namespace {

/// Closes every level of an abandoned input: the pass reads no further line.
bool close_abandoned_input(InputStack& in) {
    in.levels.clear();
    in.nextFileNumber = 0;
    in.abandoned = false;
    return false;
}

}  // namespace

bool read_line(Assembly& as) {
    InputStack& in = as.input;
    if (in.abandoned) return close_abandoned_input(in);
    if (in.empty()) return false;
    if (in.top().is_macro()) return read_macro_line(as);
    return read_file_line(as);
}

ErrorCode pop_macro_level(Assembly& as, uint16_t) {
    InputStack& in = as.input;
    if (in.empty() || !in.top().is_macro()) return ErrorCode::outsideMacro;
    int16_t depth = in.top().conditionalDepth;
    if (as.conditionals.condDepth > depth) as.conditionals.condDepth = depth;
    // A macro is only called where statements are assembled, so every `if`
    // still counted in a skipped block was opened inside this expansion.
    as.conditionals.condSkipNesting = 0;
    in.levels.pop_back();
    return ErrorCode::ok;
}

uint16_t current_file_line(const Assembly& as) { return as.input.innermost_file_level().lineNumber; }

int16_t current_file_number(const Assembly& as) { return as.input.innermost_file_level().fileNumber; }

}  // namespace tolva
