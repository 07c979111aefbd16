// The input read through its own narrow context, without a whole run: what it
// tells its listener, and where its progress lines go.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "../silent_reporter.h"
#include "../text_stream.h"
#include "input/input_context.h"
#include "input/input_listener.h"
#include "input/input_stack.h"
#include "pass_state.h"
#include "platform/memory_platform.h"
#include "reporter.h"
#include "tolva/assembler_options.h"

namespace tolva {
namespace {

using testing::TextStream;

// Stands in for the real listener and keeps what it hears, so that a test can compare the number
// of lines and the names of opened files in order. The name arrives as a view and is copied into a
// string, so it stays valid after the call.
class RecordingListener final : public InputListener {
  public:
    void line_delivered() override { ++linesDelivered; }
    void source_file_opened(std::string_view name) override { filesOpened.emplace_back(name); }
    int linesDelivered = 0;
    std::vector<std::string> filesOpened;
};

/// Keeps the codes reported; the input reports nothing else in these tests.
class RecordingReporter final : public testing::SilentReporter {
  public:
    void report(ErrorCode code) override { codes.push_back(code); }
    void report(ErrorCode code, std::string_view) override { codes.push_back(code); }
    // This report and the read error below carry no code, so ErrorCode::ok is stored as a marker.
    // A check that codes is empty then fails for them as well.
    void report_text(std::string_view) override { codes.push_back(ErrorCode::ok); }
    void report_read_error(std::string_view) override { codes.push_back(ErrorCode::ok); }
    std::vector<ErrorCode> codes;
};

/// The input stack with the few things reading touches.
struct Reading {
    MemoryPlatform platform;
    TextStream progress;
    AssemblerOptions options;
    PassState pass;
    RecordingListener listener;
    RecordingReporter reporter;
    InputStack input;
    // Members are initialised in the order of their declaration, and the context is given the ones
    // above it. It has to stay last, or it would be handed objects that are not constructed yet.
    InputContext context{input, platform, progress, options, pass, listener, reporter};

    // Copies the buffer up to its terminating zero, so the text does not change with the next
    // read.
    std::string line() const { return input.lineBuffer.data(); }
};

TEST(InputContext, ListenerHearsEveryLineDeliveredAndEveryFileOpened) {
    Reading reading;
    reading.platform.add_file("main.a48", "m1\nm2\n");
    reading.platform.add_file("inc.a48", "i1\n");
    ASSERT_TRUE(open_source_file(reading.context, "main.a48"));
    ASSERT_TRUE(read_line(reading.context));
    EXPECT_EQ(reading.line(), "m1\n");
    ASSERT_TRUE(open_source_file(reading.context, "inc.a48"));
    ASSERT_TRUE(read_line(reading.context));
    EXPECT_EQ(reading.line(), "i1\n");
    // The end of the included file is an empty line, with its line end like every line.
    ASSERT_TRUE(read_line(reading.context));
    EXPECT_EQ(reading.line(), "\n");
    ASSERT_TRUE(read_line(reading.context));
    EXPECT_EQ(reading.line(), "m2\n");
    EXPECT_FALSE(read_line(reading.context));

    // The four are m1, i1, the empty line that ends inc.a48, and m2. The last call, which returns
    // false, delivers nothing and is not counted.
    EXPECT_EQ(reading.listener.linesDelivered, 4);
    EXPECT_EQ(reading.listener.filesOpened, (std::vector<std::string>{"main.a48", "inc.a48"}));
    EXPECT_TRUE(reading.reporter.codes.empty());
    EXPECT_TRUE(reading.progress.text.empty());
}

TEST(InputContext, VerboseProgressGoesToTheProgressStreamOnlyInAPassThatCounts) {
    struct Case {
        const char* name;
        bool repeating;
        std::string progress;
        std::vector<std::string> filesOpened;
    };
    // Thirty lines pass the verbose step of 25 once and stay below 50, so exactly one line count
    // is expected after the opening message. In the repeated pass neither the message nor the
    // count may appear.
    const std::vector<Case> cases = {
        {"pass that counts", false, "\rReading from file \"main.a48\"\nReading line    25\r", {"main.a48"}},
        {"pass 1 run again", true, "", {}},
    };
    for (const Case& c : cases) {
        Reading reading;
        reading.options.verbose = true;
        reading.pass.repeating = c.repeating;
        std::string source;
        for (int i = 0; i < 30; ++i) source += "x\n";
        reading.platform.add_file("main.a48", source);
        ASSERT_TRUE(open_source_file(reading.context, "main.a48")) << c.name;
        while (read_line(reading.context)) {
        }
        EXPECT_EQ(reading.progress.text, c.progress) << c.name;
        EXPECT_EQ(reading.listener.filesOpened, c.filesOpened) << c.name;
        // Lines are delivered to the listener in both cases; only the opening of the file goes
        // unannounced in the repeated pass.
        EXPECT_EQ(reading.listener.linesDelivered, 30) << c.name;
        // Progress belongs in the stream handed to the context. Text here would mean that reading
        // had bypassed it and written to the platform directly.
        EXPECT_EQ(reading.platform.standard_error_text(), "") << c.name;
    }
}

}  // namespace
}  // namespace tolva
