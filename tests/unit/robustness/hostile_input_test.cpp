// Sources built to break the assembler: each must end quickly with one of
// the documented statuses and the right summary.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "../test_support.h"
#include "driver/run.h"

namespace tolva {
namespace {

using testing::slowdown;

struct Outcome {
    int status;
    std::string out;
    double seconds;
};

Outcome assemble(MemoryPlatform& platform, const std::string& source) {
    platform.add_file("prog.a48", source);
    auto start = std::chrono::steady_clock::now();
    int status = tolva::run({"-q", "-onul", "prog.a48"}, platform);
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return {status, platform.standard_output_text(), elapsed.count()};
}

bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(HostileInput, ErrorsBeyondSixteenBitsStillFailThePass) {
    std::string source;
    for (int i = 0; i < 65536; ++i) source += " bogus\n";
    MemoryPlatform platform;
    Outcome o = assemble(platform, source);
    EXPECT_EQ(o.status, 3);
    EXPECT_TRUE(ends_with(o.out, "65536 lines read, 65536 errors in pass 1.\n")) << o.out.substr(o.out.size() - 80);
}

TEST(HostileInput, ExponentialExpansionStopsAtTheErrorLimit) {
    // Each expansion calls the macro twice: 2^20 calls fail at the nesting limit.
    MemoryPlatform platform;
    Outcome o = assemble(platform, "bomb    macro\n        bomb\n        bomb\n        endm\n        bomb\n");
    EXPECT_EQ(o.status, 3);
    EXPECT_TRUE(ends_with(o.out, "Too many errors, the rest of the pass is skipped.\n5 lines read, 100000 errors in pass 1.\n"))
        << o.out.substr(o.out.size() - 120);
    EXPECT_LT(o.seconds, 5.0 * slowdown);
}

TEST(HostileInput, FileIncludingItselfTwice) {
    MemoryPlatform platform;
    Outcome o = assemble(platform, "        include \"prog.a48\"\n        include \"prog.a48\"\n");
    EXPECT_EQ(o.status, 3);
    EXPECT_NE(o.out.find("Too many errors, the rest of the pass is skipped.\n"), std::string::npos);
    EXPECT_LT(o.seconds, 5.0 * slowdown);
}

TEST(HostileInput, FileEndingInAnUnterminatedIncludeOfItself) {
    // Found by fuzzing: delivered after the file had closed, the last line
    // included the file again at the same depth, forever.
    MemoryPlatform platform;
    Outcome o = assemble(platform, "; self\n        include \"prog.a48\"");
    EXPECT_EQ(o.status, 3);
    EXPECT_NE(o.out.find("Include file nesting limit reached."), std::string::npos);
    EXPECT_LT(o.seconds, 5.0 * slowdown);
}

TEST(HostileInput, SixtyFiveThousandIncludesAreNotTakenForMacros) {
    // The 65536th file of a pass has the number 65535, which as a signed
    // number is the mark of a macro level.
    std::string source;
    for (int i = 0; i < 65537; ++i) source += "        include \"empty.inc\"\n";
    MemoryPlatform platform;
    platform.add_file("empty.inc", "");
    Outcome o = assemble(platform, source);
    EXPECT_EQ(o.status, 0) << o.out.substr(0, 200);
}

}  // namespace
}  // namespace tolva
