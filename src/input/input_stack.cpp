#include "input/input_stack.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

/// Reads the first block of the file level on top into its buffer.
void load_first_block(Assembly& as) {
    InputStack& in = as.input;
    InputLevel& level = in.top();
    std::vector<uint8_t>& block = in.blocks[static_cast<size_t>(in.top_index())];
    block.assign(InputStack::blockSize + 1 + InputStack::scanSlack, InputStack::endOfText);
    level.block = block.data();
    const size_t count = level.file->read(block.data(), InputStack::blockSize);
    block[count] = InputStack::endOfText;
    if (level.file->failed()) level.readFailed = true;
}

/// Bytes a line keeps: tabs and everything from the space up; other control characters are dropped.
bool is_kept(uint8_t byte) { return byte == '\t' || byte >= 0x20; }

class LineBuilder {
  public:
    explicit LineBuilder(char* line, size_t length = 0) : line(line), length(length) {}
    bool full() const { return length == InputStack::lineRoom; }
    size_t room() const { return InputStack::lineRoom - length; }
    void append(char c) { line[length++] = c; }

    /// Appends the bytes at `run`, at most `limit` (no more than `room()`),
    /// up to the first byte that `is_kept` refuses or that equals `stop` (a
    /// byte from the space up; 0 for none); returns their number.
    ///
    /// Sixteen bytes (with SSE2) or eight are tested and copied at once while
    /// they fit in `limit`: where the data can end before `limit` (at a
    /// sentinel), fifteen bytes after the sentinel must be readable. Bytes
    /// copied beyond the run lie past the line's end and are overwritten or
    /// never read.
    template <uint8_t stop>
    size_t append_kept_run(const uint8_t* run, size_t limit) {
        constexpr uint64_t ones = 0x0101010101010101u;
        constexpr uint64_t highBits = ones * 0x80;
        char* const out = line + length;
        size_t count = 0;
#if defined(__SSE2__)
        while (count + 16 <= limit) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run + count));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + count), bytes);
            // A byte up to 0x1F equals its minimum with 0x1F.
            __m128i flagged = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(0x1F)), bytes);
            if constexpr (stop != 0) {
                flagged = _mm_or_si128(flagged, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(stop))));
            }
            const auto mask = static_cast<unsigned>(_mm_movemask_epi8(flagged));
            if (mask == 0) {
                count += 16;
                continue;
            }
            const size_t first = count + static_cast<size_t>(std::countr_zero(mask));
            if (run[first] != '\t') {
                length += first;
                return first;
            }
            count = first + 1;
        }
#endif
        // The groups are numbers whose lowest byte comes first in memory.
        while (std::endian::native == std::endian::little && count + 8 <= limit) {
            uint64_t word;
            std::memcpy(&word, run + count, 8);
            std::memcpy(out + count, &word, 8);
            uint64_t flagged = (word - ones * 0x20) & ~word;
            if constexpr (stop != 0) {
                const uint64_t matches = word ^ (ones * stop);  // a zero byte where `stop` is
                flagged |= (matches - ones) & ~matches;
            }
            flagged &= highBits;
            if (flagged == 0) {
                count += 8;
                continue;
            }
            // The lowest flagged byte is exact (a borrow only runs upwards): a
            // tab there is kept and the scan goes on after it.
            const size_t first = count + static_cast<size_t>(std::countr_zero(flagged)) / 8;
            if (run[first] != '\t') {
                length += first;
                return first;
            }
            count = first + 1;
        }
        while (count < limit && is_kept(run[count]) && run[count] != stop) {
            out[count] = static_cast<char>(run[count]);
            ++count;
        }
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

void show_progress(Assembly& as);

/// Marks the line for the listing and, for a line of a file, shows the progress.
inline void deliver(Assembly& as, bool withProgress) {
    if (as.listingLevel > 0) as.listing.listThisLine = true;
    if (withProgress && !as.options.quiet && !as.input.empty()) show_progress(as);
}

void show_progress(Assembly& as) {
    uint16_t number = as.input.top().lineNumber;
    if (number % 100 == 0 || (as.options.verbose && number % 25 == 0)) {
        char text[32];
        std::snprintf(text, sizeof text, "Reading line %5d\r", number);
        as.platform.standard_error().write(text);
    }
}

/// The file on top has ended; `line` holds what was collected since the last line end.
bool end_file_level(Assembly& as, LineBuilder& line) {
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
        ++as.linesRead;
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

/// Reads the rest of the line of the file on top, of which the line buffer
/// holds `collected` bytes, when it does not simply end with a line end in the
/// block: at the block's end, at the file's end, at control characters and
/// when the line is full.
[[gnu::noinline]] bool read_file_line_rest(Assembly& as, size_t collected) {
    InputStack& in = as.input;
    LineBuilder line(in.lineBuffer.data(), collected);
    InputLevel& level = in.top();
    if (level.endPending) return end_file_level(as, line);  // nothing more was collected
    // The position lives in a local while the bytes are copied: stores into
    // the line through a char pointer could otherwise alias it.
    uint8_t* buffer = level.block;
    size_t position = level.readPosition;
    for (;;) {
        // The bytes up to the next control character go into the line in one copy.
        const uint8_t* run = buffer + position;
        const size_t count = line.append_kept_run<0>(run, line.room());
        position += count;
        if (line.full()) break;
        const uint8_t byte = buffer[position];
        if (byte == '\n') {
            ++position;
            ++level.lineNumber;
            ++as.linesRead;
            break;
        }
        if (byte != InputStack::endOfText) {
            ++position;  // other control characters are dropped
            continue;
        }
        if (position == InputStack::blockSize) {
            size_t count = level.file->read(buffer, InputStack::blockSize);
            buffer[count] = InputStack::endOfText;
            if (level.file->failed()) level.readFailed = true;
            if (count > 0) {
                level.offsetOrNumber += InputStack::blockSize;
                position = 0;
                continue;
            }
        }
        level.readPosition = position;
        return end_file_level(as, line);
    }
    level.readPosition = position;
    line.finish();
    deliver(as, true);
    return true;
}

/// Reads the next line of the file on top. Most lines lie in the block and end
/// with a line end; they are taken in one copy here.
bool read_file_line(Assembly& as) {
    InputLevel& level = as.input.top();
    if (level.endPending) return read_file_line_rest(as, 0);
    LineBuilder line(as.input.lineBuffer.data());
    const uint8_t* const run = level.block + level.readPosition;
    const size_t count = line.append_kept_run<0>(run, InputStack::lineRoom);
    level.readPosition += count;
    if (run[count] != '\n' || line.full()) return read_file_line_rest(as, count);
    ++level.readPosition;
    ++level.lineNumber;
    ++as.linesRead;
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

[[gnu::noinline]] bool read_macro_line(Assembly& as) {
    LineBuilder line(as.input.lineBuffer.data());
    InputLevel& level = as.input.top();
    const std::string& body = *level.body;
    for (;;) {
        // Plain characters up to the next backslash or control character go in one copy.
        const auto* run = reinterpret_cast<const uint8_t*>(body.data()) + level.readPosition;
        const size_t limit = std::min(line.room(), body.size() - level.readPosition);
        const size_t count = line.append_kept_run<'\\'>(run, limit);
        level.readPosition += count;
        if (line.full()) {
            line.finish();
            deliver(as, false);
            return true;
        }
        if (level.readPosition >= body.size()) {
            line.finish();
            pop_macro_level(as);
            deliver(as, true);
            return true;
        }
        auto byte = static_cast<uint8_t>(body[level.readPosition++]);
        if (byte == '\n') {
            ++level.lineNumber;
            line.finish();
            deliver(as, false);
            return true;
        }
        if (byte == '\\') {
            if (substitute(level, level.readPosition, line) == Substitution::lineFull) {
                line.finish();
                deliver(as, false);
                return true;
            }
            continue;
        }
        if (!is_kept(byte)) continue;
        line.append(static_cast<char>(byte));
        if (line.full()) {
            line.finish();
            deliver(as, false);
            return true;
        }
    }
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
    if (as.passIndex == 0 && as.debugStream) write_file_name_record(*as.debugStream, levelName);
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
[[gnu::noinline]] bool close_abandoned_input(InputStack& in) {
    in.levels.clear();
    in.nextFileNumber = 0;
    in.abandoned = false;
    return false;
}

}  // namespace

bool read_line(Assembly& as) {
    InputStack& in = as.input;
    if (in.abandoned) [[unlikely]] return close_abandoned_input(in);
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
