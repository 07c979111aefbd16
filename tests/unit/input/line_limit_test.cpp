/*
 * Assembles small sources held in memory under a --max-lines limit and checks where the assembler
 * stops, with which errors and which exit status. Each source passes through one helper, which
 * runs the whole assembler on a fresh platform and reduces the result to status, error codes with
 * lines, and console text. The cases cover plain lines, lines replayed by a repetition, and data
 * that has no line ends to count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../test_support.h"
#include "tolva/error_code.h"

namespace tolva {
namespace {

struct Reported {
    ErrorCode code;
    uint32_t line;
    bool operator==(const Reported&) const = default;
};

struct Outcome {
    int status;
    std::vector<Reported> errors;
    std::string console;
};

// Keeps only the code and line of each error, so that cases can state them briefly. The console
// text is kept to explain a failed check and to search for the wording of a message.
Outcome assemble(const std::string& source, const std::string& maxLines) {
    MemoryPlatform platform;
    platform.add_file("prog.a48", source);
    const AssemblyResult result = testing::assemble_program(platform, {"-q", "--max-lines=" + maxLines});
    Outcome outcome;
    outcome.status = result.exitStatus;
    for (const testing::ErrorAt& error : testing::errors_of(result)) outcome.errors.push_back({error.code, error.line});
    outcome.console = platform.standard_output_text();
    return outcome;
}

std::string lines(int count, const std::string& line) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line;
    return text;
}

TEST(LineLimit, CountsTheLinesOfEveryLevel) {
    const std::string rept4 = " rept 4\n nop\n endr\n";  // 3 file lines, 4 replayed lines and the end of the body
    struct Case {
        const char* name;
        std::string source;
        const char* limit;
        std::vector<Reported> errors;
    };
    const std::vector<Case> cases = {
        {"as many lines as the limit", lines(5, " nop\n"), "5", {}},
        {"one more", lines(6, " nop\n"), "5", {{ErrorCode::lineLimit, 6}}},
        {"replayed lines count", rept4, "8", {}},
        {"the ninth is one too many", rept4 + " nop\n", "8", {{ErrorCode::lineLimit, 4}}},
        {"inside the repetition: at its line", rept4, "6", {{ErrorCode::lineLimit, 1}}},
        {"0 is no limit, not a limit of no lines", rept4, "0", {}},
    };
    for (const Case& c : cases) {
        const Outcome outcome = assemble(c.source, c.limit);
        EXPECT_EQ(outcome.errors, c.errors) << c.name << "\n" << outcome.console;
        EXPECT_EQ(outcome.status, c.errors.empty() ? 0 : 3) << c.name;
    }
}

TEST(LineLimit, TheStoppedPassHasOneError) {
    // What the rest of the source would close or define is not reported as open or undefined.
    const std::string stoppedInsideIf = " if 1\n rept 1000\n jmp later\n endr\n endif\nlater: nop\n";
    const std::string stoppedInsideDefinition = " rept 1000\n nop\n endr\nm macro\n nop\n endm\n";
    for (const std::string& source : {stoppedInsideIf, stoppedInsideDefinition}) {
        const Outcome outcome = assemble(source, "100");
        // The size is asserted, not just expected, because the next check reads the first element.
        ASSERT_EQ(outcome.errors.size(), 1u) << outcome.console;
        EXPECT_EQ(outcome.errors[0].code, ErrorCode::lineLimit);
        EXPECT_EQ(outcome.status, 3);
    }
    // The message quotes the limit in force, here 100, and goes to the console even with -q.
    const Outcome outcome = assemble(" rept 1000\n nop\n endr\n", "100");
    EXPECT_NE(outcome.console.find("more than 100 lines: a repetition or macro expansion does not end.\n"),
              std::string::npos)
        << outcome.console;
}

TEST(LineLimit, EndsDataWithoutLineEnds) {
    // The over-long line counts as one line and every 251 bytes of its rest as one more: 1 + 4 lines fit the
    // limit of 5, 1 + 5 do not.
    const Outcome underLimit = assemble(std::string(65536 + 4 * 251 + 1, 'x') + "\n", "5");
    const std::vector<Reported> overLong = {{ErrorCode::lineTooLong, 1}};
    EXPECT_EQ(underLimit.errors, overLong) << underLimit.console;
    const Outcome outcome = assemble(std::string(65536 + 5 * 251 + 1, 'x'), "5");
    const std::vector<Reported> expected = {{ErrorCode::lineTooLong, 1}, {ErrorCode::lineLimit, 1}};
    EXPECT_EQ(outcome.errors, expected) << outcome.console;
    EXPECT_EQ(outcome.status, 3);
}

}  // namespace
}  // namespace tolva
