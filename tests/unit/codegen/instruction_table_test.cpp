// Instructions assembled from source lines: the bytes at the location, the
// clock field of the listing, or the error.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../test_support.h"
#include "driver/run.h"

namespace tolva {
namespace {

using testing::MemoryRun;

// One row per source line; the test reads either `bytes` and `clocks` or `error`, never both,
// because rows with an error leave the loop body before the success checks.
struct Case {
    const char* line;
    // Address the line must start at; the test reaches it by emitting that many one-byte nops
    // first.
    uint16_t location;
    std::vector<uint8_t> bytes;  // empty when an error is expected
    const char* clocks;          // the listing's clock field
    ErrorCode error = ErrorCode::ok;
};

TEST(Instructions, SourceLinesToBytesAndClocks) {
    // The jz rows show the page rule. At 0xFF the operand byte lies at 0x100, so target 0x120
    // shares its page and the short form C6 20 fits. From 0x80 the target 0x150 is on another
    // page, so the condition is inverted: 96 84 skips to 0x84, over the jmp 24 50 at 0x82. At 0xFD
    // that skip would have to reach 0x101, off the page of its operand at 0xFE, and the row
    // expects an error.
    const std::vector<Case> cases = {
        {"add r3", 0, {0x6B}, " [15]"},
        {"add a,r3", 0, {0x6B}, " [15]"},
        {"add a,@r1", 0, {0x61}, " [15]"},
        {"add a,#-128", 0, {0x03, 0x80}, " [30]"},
        {"add a,#255", 0, {0x03, 0xFF}, " [30]"},
        {"add a,#256", 0, {}, "", ErrorCode::valueOutOfRange},
        {"add a,#-129", 0, {}, "", ErrorCode::valueOutOfRange},
        {"xch a,#1", 0, {}, "", ErrorCode::syntaxError},
        {"xch a,r0", 0, {0x28}, " [15]"},
        {"anl p4,a", 0, {0x9C}, " [30]"},
        {"anld p4,a", 0, {0x9C}, " [30]"},
        {"anl p1,a", 0, {}, "", ErrorCode::syntaxError},
        {"orl bus,#1", 0, {0x88, 0x01}, " [30]"},
        {"jz 0x120", 0x00FF, {0xC6, 0x20}, " [30]"},
        {"jz 0x150", 0x0080, {0x96, 0x84, 0x24, 0x50}, " [60]"},
        {"jz 0x200", 0x00FD, {}, "", ErrorCode::valueOutOfRange},
        {"djnz r2,0x200", 0, {}, "", ErrorCode::valueOutOfRange},
        {"jb3 0x200", 0, {}, "", ErrorCode::valueOutOfRange},
        {"jmp 4095", 0, {0xE4, 0xFF}, " [30]"},
        {"jmp 4096", 0, {}, "", ErrorCode::valueOutOfRange},
        {"call 0x7FF", 0, {0xF4, 0xFF}, " [30]"},
        {"call 0x800", 0, {0x14, 0x00}, " [30]"},
        {"mov a,t", 0, {0x42}, " [15]"},
        {"mov a,p1", 0, {0x09}, " [30]"},
        {"in a,p4", 0, {0x0C}, " [30]"},
        {"out p5,a", 0, {0x3D}, " [30]"},
        {"mov a,@a", 0, {0xA3}, " [30]"},
        {"movd a,p1", 0, {}, "", ErrorCode::syntaxError},
        {"movx a,r0", 0, {}, "", ErrorCode::syntaxError},
        {"dec @r0", 0, {}, "", ErrorCode::syntaxError},
        {"en i,tcnti", 0, {0x05, 0x25}, " [15]"},
        {"nop 3", 0, {0, 0, 0}, " [45]"},
        {"nop 6", 0, {0, 0, 0, 0, 0, 0}, " [90]"},
        {"nop 7", 0, {0, 0, 0, 0, 0, 0, 0}, " [  ]"},
        {"nop 0", 0, {}, "", ErrorCode::valueOutOfRange},
        {"djnz r7,$", 0x0010, {0xEF, 0x10}, " [30]"},
        {"ret", 0, {0x83}, " [30]"},
    };
    for (const Case& c : cases) {
        MemoryRun run;
        std::string source;
        // A count of 0x10 fills 0x00 to 0x0F, leaving the tested line at 0x10. Location 0 needs no
        // filler, and `nop 0` is itself an error.
        if (c.location > 0) source = "        nop " + std::to_string(c.location) + "\n";
        source += "        " + std::string(c.line) + "\n";
        run.platform.add_file("prog.a48", source);
        int status = tolva::run(run.assembly(), {"-c", "-lprog.lst", "-onul", "prog.a48"});
        const Assembly& as = run.assembly();
        if (c.error != ErrorCode::ok) {
            EXPECT_EQ(status, 3) << c.line;
            ASSERT_EQ(as.reportedErrors.size(), 1u) << c.line;
            EXPECT_EQ(as.reportedErrors[0].code, c.error) << c.line;
            EXPECT_FALSE(as.image.used(c.location)) << c.line << ": nothing is emitted";
            continue;
        }
        ASSERT_EQ(status, 0) << c.line << "\n" << run.platform.standard_output_text();
        for (size_t i = 0; i < c.bytes.size(); ++i) {
            EXPECT_EQ(as.image.byte_at(static_cast<uint16_t>(c.location + i)), c.bytes[i]) << c.line << " byte " << i;
        }
        // The address after the last expected byte must be unwritten, which catches an encoding
        // longer than the row says.
        EXPECT_FALSE(as.image.used(static_cast<uint16_t>(c.location + c.bytes.size()))) << c.line;
        std::istringstream listing(*run.platform.file("prog.lst"));
        std::string listed;
        for (std::string text; std::getline(listing, text);) {
            if (text.find(c.line) != std::string::npos) listed = text;
        }
        // The field occupies columns 23 to 27, so a shorter line, or no match at all, must stop
        // here before `substr` is called.
        ASSERT_GE(listed.size(), 28u) << c.line;
        EXPECT_EQ(listed.substr(23, 5), c.clocks) << c.line;
    }
}

}  // namespace
}  // namespace tolva
