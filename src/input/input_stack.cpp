#include "input/input_stack.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "input/input_context.h"
#include "input/input_listener.h"
#include "input/line_builder.h"
#include "input/line_limit.h"
#include "pass_state.h"
#include "reporter.h"
#include "tolva/assembler_options.h"
#include "tolva/platform.h"

namespace tolva {

InputStack::InputStack() : lineBuffer(maxLineLength + 2, '\0') { levels.reserve(maxLevels); }

const InputLevel& InputStack::innermost_file_level() const {
    size_t index = levels.size() - 1;
    while (index > 0 && levels[index].is_macro()) --index;
    return levels[index];
}

namespace {

/// Reads the next bytes of the level's file into its block and marks their end; returns their number.
size_t fill_block(FileInput& input) {
    const size_t count = input.file->read(input.block, InputStack::blockSize);
    input.block[count] = InputStack::endOfText;
    input.blockLength = count;
    if (input.file->failed()) input.readFailed = true;
    return count;
}

/// The UTF-8 byte-order mark that some editors write at the start of a file.
constexpr std::array<uint8_t, 3> byteOrderMark = {0xEF, 0xBB, 0xBF};

/// Reads the first block of the file level on top into its buffer, past a
/// byte-order mark at the start of the file.
void load_first_block(InputContext& context) {
    InputStack& in = context.input;
    FileInput& input = in.top().file();
    std::vector<uint8_t>& block = in.blocks[static_cast<size_t>(in.top_index())];
    block.assign(InputStack::blockSize + 1, InputStack::endOfText);
    input.block = block.data();
    fill_block(input);
    if (input.blockLength >= byteOrderMark.size() &&
        std::equal(byteOrderMark.begin(), byteOrderMark.end(), input.block)) {
        input.readPosition = byteOrderMark.size();
    }
}

constexpr RunEnds fileRunEnds = run_ends();

void show_progress(InputContext& context) {
    const uint32_t number = context.input.top().lineNumber;
    if (number % 100 == 0 || (context.options.verbose && number % 25 == 0)) {
        if (context.pass.repeating || !context.options.shows_progress()) return;
        char text[32];
        std::snprintf(text, sizeof text, "Reading line %5lu\r", static_cast<unsigned long>(number));
        context.progress.write(text);
    }
}

/// Tells the listener of the line and, for a line of a file, shows the
/// progress. The line that goes past the pass's line limit is not delivered:
/// the pass stops there.
void deliver(InputContext& context, bool withProgress) {
    if (line_limit_reached(context)) return;
    context.listener.line_delivered();
    if (withProgress && !context.options.quiet && !context.input.empty()) show_progress(context);
}

/// The file on top has ended; `line` holds what was collected since the last line end.
bool end_file_level(InputContext& context, LineBuilder line) {
    InputStack& in = context.input;
    InputLevel& level = in.top();
    FileInput& input = level.file();
    if (input.readFailed) {
        // Reported where the data ends, so that the pass fails instead of
        // taking a damaged file for a complete one.
        input.readFailed = false;
        context.reporter.report_read_error(level.name);
    }
    if (line.size() > 0) {
        // The last line has no line end: deliver it as a line of this file,
        // which ends with the next call. (Delivered after the pop, a last
        // line that includes its own file would include it again forever.)
        ++level.lineNumber;
        ++context.pass.linesRead;
        input.endPending = true;
        line.finish();
        deliver(context, true);
        return true;
    }
    line.finish();
    in.pop();
    if (in.empty()) {
        in.nextFileNumber = 0;
        return false;
    }
    deliver(context, true);
    return true;
}

/// Whether the 0x1A at `next` is the end of a full block, after which the
/// file goes on: the next block is read then and `next` moved to its start.
bool next_block_follows(FileInput& input, const uint8_t*& next) {
    if (static_cast<size_t>(next - input.block) != InputStack::blockSize || fill_block(input) == 0) return false;
    next = input.block;
    input.readPosition = 0;
    return true;
}

/// While the rest of an over-long line is passed over, each of these many
/// bytes counts as a line against the line limit, the length of a line of the
/// classic dialect: endless data without line ends ends as soon as as many
/// lines of text would have.
constexpr size_t bytesCountedAsLine = 251;

/// Passes over the rest of an over-long line, up to its line end or the end of the file.
void pass_over_rest_of_line(InputContext& context, FileInput& input, const uint8_t* next) {
    size_t passedOver = 0;
    for (;;) {
        const uint8_t* const start = next;
        while (*next != '\n' && *next != InputStack::endOfText) ++next;
        passedOver += static_cast<size_t>(next - start);
        const size_t countedLines = passedOver / bytesCountedAsLine;
        passedOver %= bytesCountedAsLine;
        if (countedLines > 0 && line_limit_reached(context, countedLines)) break;
        if (context.input.abandoned) break;
        if (*next == '\n') {
            ++next;
            break;
        }
        if (!next_block_follows(input, next)) {
            // The over-long line was the last: the next read ends the file.
            input.endPending = true;
            break;
        }
    }
    input.readPosition = static_cast<size_t>(next - input.block);
}

/// The line on top holds more bytes than a line may: it is one error at its
/// own line, and an empty line in its place. The line number counts the line
/// before the error is reported.
bool refuse_over_long_line(InputContext& context, LineBuilder& line, const uint8_t* next) {
    InputLevel& level = context.input.top();
    ++level.lineNumber;
    ++context.pass.linesRead;
    line.clear();
    line.finish();
    context.reporter.report(ErrorCode::lineTooLong);
    pass_over_rest_of_line(context, level.file(), next);
    deliver(context, true);
    return true;
}

/// Reads the next line of the file on top, whole, across block ends. A line
/// ends at its line end and at the end of the file, which the 0x1A after the
/// data in the block marks.
bool read_file_line(InputContext& context) {
    LineBuilder line(context.input.lineBuffer.data());
    InputLevel& level = context.input.top();
    FileInput& input = level.file();
    if (input.endPending) return end_file_level(context, line);
    const uint8_t* next = input.block + input.readPosition;
    for (;;) {
        // Up to the 0x1A after the data at most.
        const auto inBlock = static_cast<size_t>(input.block + input.blockLength + 1 - next);
        next += line.append_run(next, std::min(line.room(), inBlock), fileRunEnds);
        if (*next == '\n') {
            ++next;
            ++level.lineNumber;
            ++context.pass.linesRead;
            break;
        }
        if (*next == InputStack::endOfText) {
            if (next_block_follows(input, next)) continue;
            input.readPosition = static_cast<size_t>(next - input.block);
            return end_file_level(context, line);
        }
        if (line.full()) return refuse_over_long_line(context, line, next);
        ++next;  // other control characters are dropped
        line.drop();
    }
    input.readPosition = static_cast<size_t>(next - input.block);
    line.finish();
    deliver(context, true);
    return true;
}

bool nesting_limit_reached(InputContext& context) {
    if (!context.input.full()) return false;
    context.reporter.report(ErrorCode::nestingLimit);
    return true;
}

void push_file_level(InputContext& context, std::unique_ptr<InputFile> file, std::string_view levelName) {
    InputStack& in = context.input;
    announce_file(context, levelName);
    InputLevel level;
    level.name = std::string(levelName);
    FileInput input;
    input.file = std::move(file);
    input.number = static_cast<int16_t>(in.nextFileNumber++);
    level.source = std::move(input);
    in.levels.push_back(std::move(level));
    if (!context.pass.repeating) context.listener.source_file_opened(levelName);
    load_first_block(context);
}

}  // namespace

void announce_file(InputContext& context, std::string_view name) {
    if (!context.options.verbose || !context.options.shows_progress() || context.pass.repeating) return;
    std::string message = "\rReading from file \"";
    message.append(name).append("\"\n");
    context.progress.write(message);
}

bool open_source_file(InputContext& context, const std::string& fileName) {
    if (nesting_limit_reached(context)) return false;
    std::unique_ptr<InputFile> file = context.platform.open_input(fileName);
    if (!file) {
        context.reporter.report(ErrorCode::fileNotFound);
        return false;
    }
    context.input.filesRead.note(fileName);
    push_file_level(context, std::move(file), fileName);
    return true;
}

bool open_source_file(InputContext& context, std::unique_ptr<InputFile> file, std::string_view levelName) {
    if (nesting_limit_reached(context)) return false;
    push_file_level(context, std::move(file), levelName);
    return true;
}

namespace {

/// The macro code reads the line. One that ends the expansion shows the
/// progress of the level below, like a line of a file.
bool read_macro_level_line(InputContext& context) {
    LineBuilder line(context.input.lineBuffer.data());
    const bool expansionEnded = context.input.macroLines->read_macro_line(line);
    deliver(context, expansionEnded);
    return true;
}

/// Closes every level of an abandoned input: the pass reads no further line.
bool close_abandoned_input(InputStack& in) {
    in.levels.clear();
    in.nextFileNumber = 0;
    in.abandoned = false;
    return false;
}

}  // namespace

bool read_line(InputContext& context) {
    InputStack& in = context.input;
    if (in.abandoned) return close_abandoned_input(in);
    if (in.empty()) return false;
    if (in.top().is_macro()) return read_macro_level_line(context);
    return read_file_line(context);
}

uint32_t current_file_line(const InputStack& in) { return in.innermost_file_level().lineNumber; }

int16_t current_file_number(const InputStack& in) { return in.innermost_file_level().file().number; }

}  // namespace tolva
