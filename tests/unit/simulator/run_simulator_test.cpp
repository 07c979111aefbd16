// tolva-sim as its users see it: the trace of a tiny program worked out by
// hand, the stops and their exit statuses, the value-change dump, a board
// file's error, an image with a debug file, and the command line's errors.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "isa/decoder.h"
#include "simulator/run_simulator.h"
#include "simulator/vcd_writer.h"

namespace tolva {
namespace {

namespace fs = std::filesystem;

// Runs the simulator inside the test process through run_simulator and checks its exit status and
// what it writes to its two streams. Each fixture test writes its program into a temporary
// directory of its own, passes the path with the options to run, and compares the captured texts
// with cycles and registers worked out by hand. Two tests also start the built programs through
// the shell. Since the expected texts contain addresses, cycle counts and label names, a change to
// a test program means working them out again.
struct SimulatorRun {
    int status = 0;
    std::string out;
    std::string err;
};

class SimulatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name in the path keeps tests apart when they run at the same time in separate
        // processes.
        dir = fs::temp_directory_path() / ("tolva-sim-test-" + std::string(::testing::UnitTest::GetInstance()
                                                                               ->current_test_info()
                                                                               ->name()));
        // A run that was cut short may have left its directory behind; old files must not be taken
        // for this run's output.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string write(const std::string& name, const std::string& content) {
        // Binary mode keeps line ends and image bytes as given. The temporary stream closes at the
        // end of this statement, so the file is complete before its path is handed out.
        std::ofstream(dir / name, std::ios::binary) << content;
        return (dir / name).string();
    }

    std::string read(const std::string& name) const {
        // A file that cannot be opened reads as an empty string, so a missing output shows up in
        // the caller's comparison.
        std::ifstream stream(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    }

    static SimulatorRun run(const std::vector<std::string>& arguments) {
        std::ostringstream out;
        std::ostringstream err;
        SimulatorRun result;
        result.status = run_simulator(arguments, out, err);
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    fs::path dir;
};

// The end of a trace line when R1 to R7 and the timer are zero and both ports are untouched. R0 is
// left out because the programs change it, and the newline is included, so nothing can follow it
// on the line.
const std::string registersAtZero = " R1=00 R2=00 R3=00 R4=00 R5=00 R6=00 R7=00 T=00 P1=FF P2=FF\n";

TEST_F(SimulatorTest, TracesEachInstructionWithTheRegistersOfTheBankInForce) {
    const std::string source = write("tiny.a48",
                                     "start:  mov a,#5\n"      // 23 05, 2 cycles
                                     "        mov r0,#12h\n"   // B8 12, 2 cycles
                                     "        add a,r0\n"      // 68, 1 cycle: 05h + 12h
                                     "        sel rb1\n"       // D5, 1 cycle: BS in PSW, R0 is now RAM 24
                                     "        mov r0,#7\n"     // B8 07
                                     "        jz start\n"      // C6 00, 2 cycles, not taken
                                     "done:   jmp done\n");    // 04 0B, 2 cycles
    const SimulatorRun result = run({"--trace=-", source});
    EXPECT_EQ(result.status, 0) << result.err;
    // A line opens with the cycle and address at which the instruction starts, but shows the
    // registers after it: A is already 05 on the first line. The add gives 05h + 12h = 17h, which
    // is also why jz falls through. After sel rb1, PSW goes from 08 to 18 and R0 reads 00, for the
    // second bank has not been written yet.
    EXPECT_EQ(result.out, "0 000 2305 mov a,#05h A=05 PSW=08 R0=00" + registersAtZero +
                              "2 002 B812 mov r0,#12h A=05 PSW=08 R0=12" + registersAtZero +
                              "4 004 68 add a,r0 A=17 PSW=08 R0=12" + registersAtZero +
                              "5 005 D5 sel rb1 A=17 PSW=18 R0=00" + registersAtZero +
                              "6 006 B807 mov r0,#07h A=17 PSW=18 R0=07" + registersAtZero +
                              "8 008 C600 jz start A=17 PSW=18 R0=07" + registersAtZero +
                              "10 00A 040A jmp done A=17 PSW=18 R0=07" + registersAtZero);
    // 2 + 2 + 1 + 1 + 2 + 2 + 2 = 12 cycles. The jump to itself is executed and counted once, then
    // ends the run with status 0.
    EXPECT_EQ(result.err, "tolva-sim: 12 cycles, 7 instructions, a jump to itself at done (000ah)\n");
}

TEST_F(SimulatorTest, UpiTracesShowTheDataBusBufferAndStatus) {
    const std::string source = write("upi.a48",
                                     "        mov a,#5ah\n"  // 2 cycles
                                     "        out dbb,a\n"   // 1 cycle: the output buffer full, OBF set
                                     "        jmp $\n");
    const SimulatorRun result = run({"--cpu=8041", "--trace=-", source});
    EXPECT_EQ(result.status, 0) << result.err;
    // registersAtZero does not fit here: it ends the line, and on this chip DBB and STS still
    // follow.
    const std::string upiRegisters = " R1=00 R2=00 R3=00 R4=00 R5=00 R6=00 R7=00 T=00 P1=FF P2=FF";
    EXPECT_EQ(result.out, "0 000 235A mov a,#5ah A=5A PSW=08 R0=00" + upiRegisters + " DBB=00 STS=00\n" +
                              "2 002 02 out dbb,a A=5A PSW=08 R0=00" + upiRegisters + " DBB=5A STS=01\n" +
                              "3 003 0403 jmp 0003h A=5A PSW=08 R0=00" + upiRegisters + " DBB=5A STS=01\n");
}

// Without --cpu a source runs on the chip its cpu statement names; --cpu still decides.
TEST_F(SimulatorTest, ASourceRunsOnTheChipItNames) {
    const std::string source = write("upi.a48",
                                     "        cpu     8042\n"
                                     "        out     dbb,a\n"   // 02: out dbb,a on a UPI chip, outl bus,a on an 8048
                                     "        jmp     $\n");
    const SimulatorRun named = run({"--trace=-", source});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_NE(named.out.find("02 out dbb,a"), std::string::npos) << named.out;
    // DBB is 00 before and after the output, so STS=01 is what shows that the buffer was written.
    EXPECT_NE(named.out.find(" DBB=00 STS=01\n"), std::string::npos) << named.out;
    // The source still switches the assembler to the 8042; the run is an 8048's.
    const SimulatorRun overridden = run({"--cpu=8048", "--trace=-", source});
    EXPECT_EQ(overridden.status, 0) << overridden.err;
    EXPECT_NE(overridden.out.find("02 outl bus,a"), std::string::npos) << overridden.out;
    // The columns follow the chip that runs, not the one the source names, so an 8048 trace has no
    // DBB.
    EXPECT_EQ(overridden.out.find("DBB="), std::string::npos) << overridden.out;
}

TEST_F(SimulatorTest, StopsAndTheirExitStatuses) {
    const std::string source = write("stops.a48",
                                     "        mov r2,#3\n"    // 2 cycles
                                     "loop:   djnz r2,loop\n"  // 2 cycles, three times
                                     "there:  nop\n"           // 1 cycle
                                     "        db 01h\n");      // no instruction of the 8048
    // The last case below needs 01h to be undefined on the 8048. Asserting it first keeps a change
    // in the decoder from looking like a fault in the stops.
    ASSERT_FALSE(isa::decode(*isa::find_chip("8048"), 0, std::vector<uint8_t>{0x01}));
    // Reaching `there` takes 2 + 3 * 2 = 8 cycles and 1 + 3 = 4 instructions; the instruction at
    // the stop address is not executed. The stop may be a label in either case or a number, and a
    // number is reported with the label at that address. With no options the nop runs too, giving
    // 9 cycles, and the run ends on the byte at 5. Status 0 is a stop that was asked for or a jump
    // to itself, 4 the cycle limit, 3 an unknown opcode.
    const struct {
        std::vector<std::string> options;
        int status;
        std::string summary;
    } cases[] = {
        {{"--until=there"}, 0, "8 cycles, 4 instructions, reached there (0004h)"},
        {{"--until=THERE"}, 0, "8 cycles, 4 instructions, reached there (0004h)"},
        {{"--until=2"}, 0, "2 cycles, 1 instruction, reached loop (0002h)"},
        {{"--until=0x4"}, 0, "8 cycles, 4 instructions, reached there (0004h)"},
        {{"--cycles=5"}, 4, "the cycle limit"},
        {{}, 3, "9 cycles, 5 instructions, unknown opcode 01h at 0005h"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.push_back(source);
        const SimulatorRun result = run(arguments);
        EXPECT_EQ(result.status, c.status) << c.options.size();
        EXPECT_NE(result.err.find(c.summary), std::string::npos) << result.err;
    }
}

TEST_F(SimulatorTest, AnAssemblyErrorIsStatus3WithTheAssemblersMessage) {
    const std::string source = write("bad.a48", "        mov a,#5\n        frob a\n");
    const SimulatorRun result = run({source});
    EXPECT_EQ(result.status, 3);
    EXPECT_NE(result.err.find("bad.a48:2:"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("error"), std::string::npos) << result.err;
}

TEST_F(SimulatorTest, AssemblerOptionsAfterTheDoubleDash) {
    const std::string source = write("defs.a48",
                                     "        mov a,#VALUE\n"
                                     "        jmp $\n");
    // VALUE is defined nowhere in the source, so the program assembles only if the option reaches
    // the assembler. 66 is 42h, which the dump shows in A.
    const SimulatorRun result = run({"--dump", source, "--", "-DVALUE=66"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("A=42"), std::string::npos) << result.out;
}

TEST_F(SimulatorTest, TheDumpShowsRegistersMemoriesAndPorts) {
    const std::string board = write("board.txt", "xram 32\n");
    const std::string source = write("dump.a48",
                                     "        mov r0,#20h\n"
                                     "        mov @r0,#0a5h\n"   // RAM 20h
                                     "        mov r1,#3\n"
                                     "        mov a,#77h\n"
                                     "        movx @r1,a\n"      // external memory 3
                                     "        outl p1,a\n"
                                     "        jmp $\n");
    const SimulatorRun result = run({"--dump", "--board=" + board, source});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("A=77 PSW=08"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("P1=77 P2=FF BUS=FF\n"), std::string::npos) << result.out;
    // R0 and R1 of the first bank are RAM 0 and 1, so the values loaded into them, 20h and 3, open
    // the first row.
    EXPECT_NE(result.out.find("RAM:\n00: 20 03 00"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\n20: A5 00"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\n30: 00"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("\n40: "), std::string::npos) << "the 8048 has 64 bytes of RAM\n" << result.out;
    EXPECT_NE(result.out.find("XRAM:\n00: 00 00 00 77 00"), std::string::npos) << result.out;
    // Both memories have a row 10, so the first and the last match must lie at different places.
    // Were the row missing altogether, both searches would give npos and the check would fail as
    // well.
    EXPECT_NE(result.out.find("\n10: 00"), result.out.rfind("\n10: 00")) << "two rows of external memory";
}

TEST_F(SimulatorTest, TheValueChangeDumpsHeaderAndAPortChange) {
    const std::string source = write("vcd.a48",
                                     "        mov a,#0feh\n"  // cycles 0-1
                                     "        outl p1,a\n"    // cycles 2-3
                                     "        jmp $\n");      // cycles 4-5
    const std::string vcd = (dir / "run.vcd").string();
    const SimulatorRun result = run({"--vcd=" + vcd, source});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string dump = read("run.vcd");
    // Each signal is known by one character, running from ! to ', and the value lines refer to it
    // by that character alone. The text is compared byte for byte, the version in its first line
    // included.
    const std::string header = "$version Tolva simulator [1.30] $end\n"
                               "$timescale 1 ns $end\n"
                               "$scope module mcs48 $end\n"
                               "$var wire 8 ! P1 [7:0] $end\n"
                               "$var wire 8 \" P2 [7:0] $end\n"
                               "$var wire 8 # BUS [7:0] $end\n"
                               "$var wire 1 $ T0 $end\n"
                               "$var wire 1 % T1 $end\n"
                               "$var wire 1 & INT $end\n"
                               "$var wire 1 ' PROG $end\n"
                               "$upscope $end\n"
                               "$enddefinitions $end\n"
                               "#0\n"
                               "$dumpvars\n"
                               "b11111111 !\nb11111111 \"\nb11111111 #\n1$\n1%\n1&\n1'\n"
                               "$end\n";
    // Asserted because the substr below throws if the dump is shorter than the header.
    ASSERT_EQ(dump.substr(0, header.size()), header);
    // At 6 MHz a machine cycle is 2.5 us: P1 changes while outl runs, in cycle 2, 3 or 4.
    const std::string rest = dump.substr(header.size());
    const bool changedInOutl = rest.starts_with("#5000\nb11111110 !\n") || rest.starts_with("#7500\nb11111110 !\n") ||
                               rest.starts_with("#10000\nb11111110 !\n");
    EXPECT_TRUE(changedInOutl) << rest;
    // The dump closes with a time and no change after it, which records how long the run lasted: 6
    // cycles of 2500 ns.
    EXPECT_TRUE(rest.ends_with("#15000\n")) << "the run's end, cycle 6: " << rest;
}

TEST(SimulatorVcdTime, FifteenOscillatorPeriodsAMachineCycle) {
    EXPECT_EQ(cycle_time(0, 6'000'000), 0u);
    EXPECT_EQ(cycle_time(1, 6'000'000), 2500u);
    // 45 periods at 11 MHz are 4090.9 ns; the fraction is dropped, not rounded.
    EXPECT_EQ(cycle_time(3, 11'000'000), 4090u);  // 45 periods of 90.9 ns
    // Multiplying cycles, 15 and 10^9 before dividing would give 1.5 * 10^20, more than 64 bits
    // hold, so this row fails if the time is computed that way.
    EXPECT_EQ(cycle_time(10'000'000'000, 6'000'000), 25'000'000'000'000u);
}

TEST_F(SimulatorTest, ABoardFileErrorNamesTheFileAndLine) {
    const std::string board = write("bad.board", "xram 256\nwire t0 = p1.9\n");
    const std::string source = write("ok.a48", "        jmp $\n");
    const SimulatorRun result = run({"--board=" + board, source});
    // The program itself is valid, so the status can only come from the board file.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "tolva-sim: " + board + ":2: port p1 has no bit 9\n");
}

TEST_F(SimulatorTest, AnImageWithTheDebugFilesNames) {
    const std::string source = write("image.a48",
                                     "        mov a,#3\n"
                                     "again:  dec a\n"
                                     "        jnz again\n"
                                     "halt:   jmp halt\n");
    // The assembler runs inside the test's directory so that image.hex and image.dbg land where
    // the next run looks for them.
    const std::string commands = "cd " + dir.string() + " && " TOLVA_BINARY " -q -g -s2 image.a48 >/dev/null";
    ASSERT_EQ(std::system(commands.c_str()), 0);
    const SimulatorRun named = run({"--trace=-", "--symbols=" + (dir / "image.dbg").string(), "--until=halt",
                                    (dir / "image.hex").string()});
    EXPECT_EQ(named.status, 0) << named.err;
    // mov takes cycles 0 and 1 and dec cycle 2, so jnz starts at 3 with A counted down from 3 to
    // 2.
    EXPECT_NE(named.out.find("3 003 9602 jnz again A=02"), std::string::npos) << named.out;
    // 2 + 3 * (1 + 2) cycles to halt.
    EXPECT_EQ(named.err, "tolva-sim: 11 cycles, 7 instructions, reached halt (0005h)\n");

    // The same bytes by hand, as a binary and as Intel hex, without names.
    const std::string bytes("\x23\x03\x07\x96\x02\x04\x05", 7);
    const std::string binary = write("image.bin", bytes);
    // Changing the program bytes means changing this record as well: its count, its data and its
    // final checksum byte, which brings the sum of the record's bytes to a multiple of 100h.
    const std::string hex = write("image.ihx", ":07000000230307960204052B\n:00000001FF\n");
    for (const std::string& image : {binary, hex}) {
        const SimulatorRun bare = run({"--trace=-", image});
        EXPECT_EQ(bare.status, 0) << bare.err;
        EXPECT_NE(bare.out.find("3 003 9602 jnz 0002h A=02"), std::string::npos) << bare.out;
        // Without --until the jump at 5 is executed as well: 11 + 2 = 13 cycles and 7 + 1 = 8
        // instructions. With no symbols loaded, the address stands alone.
        EXPECT_EQ(bare.err, "tolva-sim: 13 cycles, 8 instructions, a jump to itself at 0005h\n");
    }
}

TEST_F(SimulatorTest, UsageAndFileErrors) {
    const std::string source = write("ok.a48", "here:   jmp here\n");
    // The length is given because the image contains a zero byte, at which a plain string literal
    // would end.
    const std::string image = write("ok.bin", std::string("\x04\x00", 2));
    // Status 1 is for a command line that makes no sense, including an --until that does not fit
    // the program; status 2 is for a file that cannot be read or written.
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    } cases[] = {
        {{}, 1, "tolva-sim: no program named\nUsage: tolva-sim"},
        {{"--frob", source}, 1, "tolva-sim: unknown option --frob\n"},
        {{source, image}, 1, "tolva-sim: more than one program: "},
        {{"--cycles=many", source}, 1, "tolva-sim: bad number in --cycles=many\n"},
        {{"--clock=0", source}, 1, "tolva-sim: bad number in --clock=0\n"},
        {{"--cpu=6502", source}, 1, "tolva-sim: no chip is named 6502\n"},
        {{"--until=nowhere", source}, 1, "tolva-sim: --until names no label or address of the program: nowhere\n"},
        {{"--until=0x1000", source}, 1, "tolva-sim: --until names no label or address of the program: 0x1000\n"},
        {{image, "--", "-DX"}, 1, "tolva-sim: assembler options after -- need a source, not an image\n"},
        {{(dir / "missing.bin").string()}, 2, "tolva-sim: cannot read "},
        {{"--board=" + (dir / "missing.board").string(), source}, 2, "tolva-sim: cannot read "},
        {{"--symbols=" + (dir / "missing.dbg").string(), image}, 2, "tolva-sim: cannot read "},
        {{"--trace=" + (dir / "no" / "such" / "dir").string(), source}, 2, "tolva-sim: cannot write "},
    };
    for (const auto& c : cases) {
        const SimulatorRun result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.message;
        // Only the start is compared, since several messages go on with a path or the usage text.
        EXPECT_TRUE(result.err.starts_with(c.message)) << result.err;
    }
}

TEST_F(SimulatorTest, TheProgramReturnsTheRunsStatus) {
    // The jump goes back to the nop and not to itself, so nothing but the cycle limit ends this
    // run.
    const std::string source = write("loop.a48", "loop:   nop\n        jmp loop\n");
    const std::string command = std::string(TOLVA_SIM_BINARY) + " --cycles=100 " + source + " 2>/dev/null";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code. WEXITSTATUS has a meaning only once
    // WIFEXITED holds.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 4);
    const SimulatorRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Tolva Simulator for i8048/49/50 [1.30].  Copyright (c) 2026 The Tolva developers\n");
}

/// The text of the first block of `kind` after `from` in the manual.
std::string manual_block(const std::string& manual, size_t from, const std::string& kind) {
    // The newline belongs to the fence, so a kind does not match a longer word that merely begins
    // with it.
    const std::string fence = "```" + kind + "\n";
    const size_t start = manual.find(fence, from);
    if (start == std::string::npos) return {};
    const size_t body = start + fence.size();
    // If the closing fence is missing, the count becomes huge and substr returns everything up to
    // the manual's end.
    return manual.substr(body, manual.find("```\n", body) - body);
}

TEST_F(SimulatorTest, TheManualsWorkedExampleShowsWhatTheRunWrites) {
    std::ifstream stream(fs::path(TOLVA_SOURCE_DIR) / "docs" / "manual.md", std::ios::binary);
    const std::string manual{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    // The heading is searched for with its section number, so renumbering the manual means
    // changing this text too.
    const size_t example = manual.find("### 17.8 An example: a timer interrupt blinking P1.0");
    ASSERT_NE(example, std::string::npos);
    const std::string source = write("blink.a48", manual_block(manual, example, "a48"));
    const std::string traceExcerpt = manual_block(manual, example, "trace");
    // If the sentence is gone, the search starts at npos, finds no fence and returns an empty
    // block.
    const std::string vcdExcerpt = manual_block(manual, manual.find("The dump, `blink.vcd`", example), "text");
    // An empty excerpt would match any output in the checks at the end, so both must be known to
    // hold text first.
    ASSERT_FALSE(traceExcerpt.empty());
    ASSERT_FALSE(vcdExcerpt.empty());

    const SimulatorRun result = run({"--trace=-", "--vcd=" + (dir / "blink.vcd").string(), source});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "tolva-sim: 545 cycles, 330 instructions, a jump to itself at done (001fh)\n");
    // The newline in front makes the excerpt begin at the start of a trace line. It may come from
    // anywhere after the first line, whereas the dump's excerpt must be the beginning of its file.
    EXPECT_NE(result.out.find("\n" + traceExcerpt), std::string::npos) << result.out;
    EXPECT_TRUE(read("blink.vcd").starts_with(vcdExcerpt)) << read("blink.vcd");
}

}  // namespace
}  // namespace tolva
