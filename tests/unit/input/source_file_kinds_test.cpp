/*
 * Checks how the assembler treats sources that are not regular files, both as the main source and
 * as an include. Devices and sockets must be refused with a message that names their kind, while a
 * fifo must work although its contents can be taken only once. Each case places a special file on
 * an in-memory platform, runs the complete assembler through one helper and compares exit status,
 * messages and object bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "../test_support.h"
#include "platform/memory_platform.h"

namespace tolva {
namespace {

// A forward jump: pass 1 guesses the address, pass 2 writes the right one (04 03).
const std::string forwardJump = " jmp later\n nop\nlater: ret\n";

struct Outcome {
    int status;
    std::string console;
    std::string object;
};

Outcome assemble(MemoryPlatform& platform, const std::string& source, std::vector<std::string> options = {}) {
    // The caller's options come first and the source name last. The vector was passed by value, so
    // the caller's own list is not changed.
    options.insert(options.end(), {"-q", "-oprog.bin", source});
    Outcome outcome;
    outcome.status = tolva::run(options, platform);
    outcome.console = platform.standard_output_text();
    const std::string* object = platform.file("prog.bin");
    // A run that stops early may leave no object file. The object then stays empty, and the
    // pointer is not followed.
    if (object != nullptr) outcome.object = *object;
    return outcome;
}

TEST(SourceFileKinds, DevicesAndSocketsAreRefused) {
    struct Case {
        FileKind kind;
        const char* words;
    };
    for (const Case& c : {Case{FileKind::characterDevice, "a character device"},
                          Case{FileKind::blockDevice, "a block device"}, Case{FileKind::socket, "a socket"}}) {
        MemoryPlatform asSource;
        // The contents are a valid statement, so a failure can only come from the kind of file.
        asSource.add_special_file("dev", c.kind, " nop\n");
        const Outcome source = assemble(asSource, "dev");
        EXPECT_EQ(source.status, 2);
        EXPECT_EQ(source.console, "Source file dev is " + std::string(c.words) + ", not a file.\n");

        MemoryPlatform asInclude;
        asInclude.add_special_file("dev", c.kind, " nop\n");
        asInclude.add_file("prog.a48", " include \"dev\"\n nop\n");
        // The gnu format puts the message on standard error with a position: column 10 is the
        // opening quote of the name, after a space, the seven letters of include and another
        // space.
        const Outcome include = assemble(asInclude, "prog.a48", {"--error-format=gnu"});
        EXPECT_EQ(include.status, 2);
        EXPECT_EQ(asInclude.standard_error_text(),
                  "prog.a48:1:10: error: Include is a device or socket, not a file: dev (" + std::string(c.words) +
                      ")\n");
    }
}

TEST(SourceFileKinds, AFifoIsReadOnceAndReplayedToLaterPasses) {
    // The length is given because the third byte, the nop, is zero and would end a plain literal.
    // The jump takes addresses 0 and 1 and the nop address 2, so later is 3, the second byte.
    const std::string expected("\x04\x03\x00\x83", 4);
    MemoryPlatform main;
    main.add_special_file("fifo", FileKind::fifo, forwardJump);
    const Outcome fromMain = assemble(main, "fifo");
    EXPECT_EQ(fromMain.status, 0) << fromMain.console;
    EXPECT_EQ(fromMain.object, expected);

    MemoryPlatform included;
    included.add_special_file("part", FileKind::fifo, forwardJump);
    // The include line produces no bytes of its own, so the object must equal that of the fifo as
    // main source.
    included.add_file("prog.a48", " include \"part\"\n");
    const Outcome fromInclude = assemble(included, "prog.a48");
    EXPECT_EQ(fromInclude.status, 0) << fromInclude.console;
    EXPECT_EQ(fromInclude.object, expected);
}

}  // namespace
}  // namespace tolva
