/*
 * Assembles small sources and checks the object file left behind, the exit status and the
 * messages, for success and for output that fails. The ObjectWriter tests pass through assemble(),
 * which runs the assembler inside the process on a MemoryPlatform, so a full disk or device can be
 * staged beforehand. The RealProgram test instead starts the built program through the shell on a
 * real /dev/full, which shows that the failure is also noticed outside the simulated platform.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../test_support.h"
#include "driver/run.h"
#include "platform/memory_platform.h"

namespace tolva {
namespace {

const std::string banner = "Tolva Assembler for i8048/49/50 [1.30].  Copyright (c) 2026 The Tolva developers\n";
// The mov takes two bytes and the nop one, so the code fills addresses 0 to 2.
const std::string program = "        mov a,#1\n        nop\n";  // 23 01 00

// The two pointers are what the platform returned for the file names, null when there is no such
// file. Nothing here owns them, so read them while the platform is alive.
struct Written {
    int status;
    std::string out;
    const std::string* object;
    const std::string* listing;
};

/// Assembles prog.a48 with the options; `objectName` is the object file they give.
Written assemble(MemoryPlatform& platform, const std::string& source, std::vector<std::string> options,
                 const std::string& objectName = "prog.bin") {
    platform.add_file("prog.a48", source);
    options.push_back("prog.a48");
    // objectName is not passed to run(); it must match what the options lead to, or the lookup
    // below misses the file.
    int status = tolva::run(options, platform);
    return {status, platform.standard_output_text(), platform.file(objectName),
            platform.file("prog.lst")};
}

TEST(ObjectWriter, BinaryWithItsMessagesAndListingSummary) {
    MemoryPlatform platform;
    Written w = assemble(platform, program, {"-v"});
    ASSERT_EQ(w.status, 0);
    ASSERT_NE(w.object, nullptr);
    // The length is given because the last byte is zero, and a plain literal would end before it.
    EXPECT_EQ(*w.object, std::string("\x23\x01\x00", 3));
    const std::string summary = "Wrote binary from address $0000 through $0002.\nTotal size 3 bytes.\n";
    // Comparing the whole tail also proves the order of the messages and that nothing follows
    // them.
    EXPECT_EQ(w.out.substr(w.out.find("No errors in pass 2.\n")),
              "No errors in pass 2.\nChecking binary file boundaries.\nWriting binary file \"prog.bin\".\n" + summary);
    ASSERT_NE(w.listing, nullptr);
    EXPECT_EQ(w.listing->substr(w.listing->find("No errors in pass 2.\n")), "No errors in pass 2.\n" + summary + "\f");
}

TEST(ObjectWriter, RecordFilesAreAlwaysCreated) {
    struct Case {
        std::vector<std::string> options;
        std::string name;
        std::string contents;
        std::string message;
    };
    // With no code, the S5 record counts zero records: its checksum is FF - (03 + 00 + 00) = FC.
    // The S9 record that -z adds has the same sum.
    const std::vector<Case> cases = {
        {{"-v", "-s"}, "prog.s19", "S5030000FC\n", "Writing s-records file \"prog.s19\".\n"},
        {{"-v", "-s", "-z"}, "prog.s19", "S5030000FC\nS9030000FC\n",
         "Writing s-records file \"prog.s19\".\nProgram start address is at $0000 (0).\n"},
        {{"-v", "-s2"}, "prog.hex", ":00000001FF\n", "Writing intel-hex file \"prog.hex\".\n"},
    };
    for (const Case& c : cases) {
        MemoryPlatform platform;
        Written w = assemble(platform, "; no code\n", c.options, c.name);
        EXPECT_EQ(w.status, 0);
        ASSERT_NE(w.object, nullptr) << c.name;
        EXPECT_EQ(*w.object, c.contents);
        // 21 is the length of the searched text with its newline, so the message is compared
        // alone.
        EXPECT_EQ(w.out.substr(w.out.find("No errors in pass 2.\n") + 21), c.message);
    }
    MemoryPlatform platform;
    Written noCode = assemble(platform, "; no code\n", {});
    EXPECT_EQ(noCode.status, 0);
    EXPECT_EQ(noCode.object, nullptr) << "no binary file without code";
    EXPECT_NE(noCode.listing->find("No code generated.\n\f"), std::string::npos);
}

TEST(ObjectWriter, FailuresToCreateOrWrite) {
    MemoryPlatform cannotCreate;
    // A directory already holds the output name, so creating the file fails before anything is
    // written.
    cannotCreate.add_directory("out.bin");
    Written w = assemble(cannotCreate, program, {"-oout.bin"}, "out.bin");
    EXPECT_EQ(w.status, 2);
    EXPECT_EQ(w.out, banner + "Can't create output file out.bin.\n");

    MemoryPlatform diskFull;
    // Here creation succeeds and the writes fail, which gives the other message and leaves a
    // partial file to remove.
    diskFull.fail_writes_to("prog.hex");
    w = assemble(diskFull, program, {"-s2"}, "prog.hex");
    EXPECT_EQ(w.status, 2);
    EXPECT_EQ(w.out, banner + "Error writing output file prog.hex.\n");
    EXPECT_FALSE(diskFull.has_file("prog.hex")) << "the incomplete file is removed";

    MemoryPlatform device;
    device.add_full_device("/dev/full");
    w = assemble(device, program, {"-o/dev/full"}, "/dev/full");
    EXPECT_EQ(w.status, 2);
    EXPECT_EQ(w.out, banner + "Error writing output file /dev/full.\n");
    EXPECT_TRUE(device.has_file("/dev/full")) << "a device is not removed";
}

TEST(RealProgram, ObjectOnAFullDeviceIsAnError) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "/dev/full is not available on this machine";
    const std::string name = "tolva-full-object-" + std::to_string(getpid());
    std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "prog.a48") << program;
    // Standard error joins the same file, so the comparison below would also catch a stray message
    // there.
    std::string command = "cd " + dir.string() + " && " TOLVA_BINARY " -q -o/dev/full prog.a48 > out.txt 2>&1";
    int status = std::system(command.c_str());
    // WEXITSTATUS has a meaning only after a normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream output(dir / "out.txt");
    std::string text((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "Error writing output file /dev/full.\n");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tolva
