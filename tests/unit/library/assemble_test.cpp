/*
 * Runs the whole assembler through its library interface on an in-memory platform and checks the
 * values it hands back: symbols, the map from statements to bytes, diagnostics, memory and exit
 * status. Sources go into a MemoryPlatform first, options_for_source then derives the options from
 * the name and the platform, and assemble takes both. The platform afterwards shows what was
 * printed and which files exist, so a test can prove that a run leaves nothing behind unless
 * writesNothing is cleared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/memory_platform.h"
#include "tolva/assembler.h"

namespace tolva {
namespace {

// A main file that includes a second one: a label defined there and used
// here, and a macro expanded once.
const std::string mainFile =
    "        org     0\n"
    "start:  jmp     helper\n"
    "        include \"lib.a48\"\n"
    "pair    macro\n"
    "        nop\n"
    "        inc     a\n"
    "        endm\n"
    "        pair\n";

// One finished run of mainFile with the given lib.a48. The constructor does all the work; a source
// error does not throw but shows in exitStatus and diagnostics.
struct LibraryRun {
    MemoryPlatform platform;
    AssemblyResult result;

    explicit LibraryRun(const std::string& library) {
        platform.add_file("main.a48", mainFile);
        platform.add_file("lib.a48", library);
        AssemblerOptions options = options_for_source("main.a48", platform);
        options.recordsSymbolUses = true;
        result = assemble(options, platform);
    }

    const SymbolRecord& symbol(const std::string& name) const {
        const auto found = std::find_if(result.symbols.begin(), result.symbols.end(),
                                        [&name](const SymbolRecord& symbol) { return symbol.name == name; });
        // A missing symbol throws, which GoogleTest reports as a failed test, so callers use the
        // reference unchecked. It points into result and lives as long as the run.
        if (found == result.symbols.end()) throw std::runtime_error("no symbol " + name);
        return *found;
    }

    void expect_nothing_written() const {
        // The names come back sorted, not in the order added. An object or listing file left by
        // the run would lengthen the list.
        EXPECT_EQ(platform.file_names(), (std::vector<std::string>{"lib.a48", "main.a48"}));
        EXPECT_EQ(platform.standard_output_text(), "");
        EXPECT_EQ(platform.standard_error_text(), "");
    }
};

// Columns count from 1 and lastColumn is inclusive: 1 to 6 covers the six characters of "start:",
// colon included.
SourcePosition at(const std::string& file, uint32_t line, uint32_t column, uint32_t lastColumn) {
    return SourcePosition{file, line, column, lastColumn};
}

TEST(Library, SymbolsKeepWhereTheyWereDefinedAndUsed) {
    const LibraryRun run("helper: mov     a,#5\n        ret\n");
    ASSERT_EQ(run.result.exitStatus, 0);
    EXPECT_TRUE(run.result.diagnostics.empty());

    const SymbolRecord& start = run.symbol("start");
    EXPECT_EQ(start.kind, SymbolType::constant);
    EXPECT_EQ(start.value, 0);
    EXPECT_EQ(start.definition, at("main.a48", 2, 1, 6));
    EXPECT_TRUE(start.uses.empty());

    const SymbolRecord& helper = run.symbol("helper");
    // jmp helper fills addresses 0 and 1, so the included file starts at 2. The use is a forward
    // reference, and its span, 17 to 22, is the operand alone.
    EXPECT_EQ(helper.value, 2);
    EXPECT_EQ(helper.definition, at("lib.a48", 1, 1, 7));
    EXPECT_EQ(helper.uses, (std::vector<SourcePosition>{at("main.a48", 2, 17, 22)}));

    EXPECT_EQ(run.symbol("pair").kind, SymbolType::macro);
    EXPECT_EQ(run.symbol("pair").definition, at("main.a48", 4, 1, 4)) << "at its header, not its endm";
    EXPECT_EQ(run.symbol("__8048__").definition.line, 0u) << "defined before the source";

    EXPECT_EQ(run.result.filesRead, (std::vector<std::string>{"main.a48", "lib.a48"}));
    run.expect_nothing_written();
}

TEST(Library, LineMapNamesFileLineAndExpansion) {
    const LibraryRun run("helper: mov     a,#5\n        ret\n");
    ASSERT_EQ(run.result.exitStatus, 0);
    struct Expected {
        std::string file;
        uint32_t line;
        uint16_t address;
        std::vector<uint8_t> bytes;
        uint16_t clocks;  // 15 a machine cycle
        bool fromMacro;
    };
    // Addresses run on through the include and the expansion: two bytes at 0, two at 2, one at 4,
    // then the macro's single bytes at 5 and 6.
    const std::vector<Expected> expected{
        // Two machine cycles are 30 clocks.
        {"main.a48", 2, 0, {0x04, 0x02}, 30, false},  // jmp helper
        {"lib.a48", 1, 2, {0x23, 0x05}, 30, false},   // mov a,#5
        {"lib.a48", 2, 4, {0x83}, 30, false},         // ret
        // Lines of an expansion map to the line of its call.
        {"main.a48", 8, 5, {0x00}, 15, true},  // nop, from pair
        {"main.a48", 8, 6, {0x17}, 15, true},  // inc a, from pair
    };
    std::vector<StatementLine> coded;
    for (const StatementLine& statement : run.result.statements) {
        // Lines that produce no bytes, such as org, are dropped so that the indexes match the
        // table above.
        if (statement.byteCount != 0) coded.push_back(statement);
    }
    ASSERT_EQ(coded.size(), expected.size());
    for (size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE(index);
        const StatementLine& statement = coded[index];
        EXPECT_EQ(statement.file, expected[index].file);
        EXPECT_EQ(statement.line, expected[index].line);
        EXPECT_EQ(statement.address, expected[index].address);
        EXPECT_EQ(statement.bytes, expected[index].bytes);
        EXPECT_EQ(statement.clocks, expected[index].clocks);
        ASSERT_EQ(statement.expansion.has_value(), expected[index].fromMacro);
        if (statement.expansion) {
            EXPECT_EQ(statement.expansion->macro, "pair");
            EXPECT_EQ(statement.expansion->number, 1);
        }
    }
    // Address 3 holds the operand of mov a,#5, whose opcode is at 2. The last byte, inc a, is at
    // 6, so 7 is the first address left unused.
    EXPECT_EQ(run.result.memory[3], 0x05);
    EXPECT_TRUE(run.result.used[6]);
    EXPECT_FALSE(run.result.used[7]);
    EXPECT_EQ(run.result.memory[7], 0xFF) << "the fill byte";
}

TEST(Library, ErrorIsAValueWithItsSpan) {
    const LibraryRun run("helper: mvo     a,@r0\n        ret\n");
    EXPECT_EQ(run.result.exitStatus, 3);
    ASSERT_EQ(run.result.diagnostics.size(), 1u);
    const Diagnostic& error = run.result.diagnostics[0];
    EXPECT_EQ(error.code, ErrorCode::invalidMnemonic);
    EXPECT_EQ(error.severity, Severity::error);
    // The columns are those of the included file: "helper:" and a space take 1 to 8, so mvo covers
    // 9 to 11.
    EXPECT_EQ(error.position, at("lib.a48", 1, 9, 11)) << "the mnemonic field";
    EXPECT_TRUE(run.result.statements.empty()) << "pass 2 does not run after errors";
    run.expect_nothing_written();
}

// The example of the manual's appendix, and the same run with output.
TEST(Library, OptionsForSourceAreTheCommandLinesDefaults) {
    MemoryPlatform platform;
    platform.set_environment("INCLUDE", "lib;inc");
    // No file called prog exists here: the options are derived without needing the source, and no
    // extension is added to its name yet.
    const AssemblerOptions options = options_for_source("prog", platform);
    EXPECT_EQ(options.sourceName, "prog");
    EXPECT_EQ(options.banner, "Tolva Assembler for i8048/49/50 [1.30].");
    EXPECT_EQ(options.includePath, ";lib;inc") << "the environment's path after the empty first entry";
    EXPECT_EQ(options.pass1ListingLevel, noListingLevel);
    EXPECT_EQ(options.pass2ListingLevel, noListingLevel);
    EXPECT_TRUE(options.writesNothing);
}

TEST(Library, ASilentRunThatFailsPrintsNothing) {
    MemoryPlatform platform;
    platform.add_file("bad.a48", "        jmp     nowhere\n");
    const std::vector<std::pair<std::string, int>> cases = {{"missing.a48", 2}, {"bad.a48", 3}};
    // Both runs share one platform, so the checks after the loop cover them together. Status 2 is
    // a source that can't be opened, 3 a source with errors.
    for (const auto& [name, status] : cases) {
        AssemblerOptions options = options_for_source(name, platform);
        options.verbose = true;  // the banner, the names of the files read and the summaries
        EXPECT_EQ(assemble(options, platform).exitStatus, status) << name;
    }
    EXPECT_EQ(platform.standard_output_text(), "") << "the messages went to a console that drops them";
    EXPECT_EQ(platform.standard_error_text(), "");
    EXPECT_EQ(platform.file_names(), std::vector<std::string>{"bad.a48"});
}

TEST(Library, ManualExampleAndTheRunThatWrites) {
    MemoryPlatform platform;
    platform.add_file("main.a48", "start:  jmp     helper\n        include \"lib.a48\"\n");
    platform.add_file("lib.a48", "helper: mov     a,#5\n        ret\n");
    AssemblerOptions options = options_for_source("main.a48", platform);
    const AssemblyResult result = assemble(options, platform);
    std::vector<std::pair<std::string, uint16_t>> coded;
    for (const StatementLine& statement : result.statements) {
        if (statement.byteCount != 0) coded.emplace_back(statement.file + ":" + std::to_string(statement.line), statement.address);
    }
    EXPECT_EQ(coded, (std::vector<std::pair<std::string, uint16_t>>{{"main.a48:1", 0}, {"lib.a48:1", 2}, {"lib.a48:2", 4}}));
    EXPECT_EQ(platform.file_names(), (std::vector<std::string>{"lib.a48", "main.a48"}));

    // The run above wrote nothing by default. With the flag cleared the same source gives
    // main.bin, named after it, with the five bytes from address 0.
    options.writesNothing = false;
    EXPECT_EQ(assemble(options, platform).exitStatus, 0);
    const std::string* object = platform.file("main.bin");
    ASSERT_NE(object, nullptr) << "the object file of the command line";
    EXPECT_EQ(*object, std::string("\x04\x02\x23\x05\x83", 5));
}

TEST(Library, MemorySizeAndAResultWithoutData) {
    MemoryPlatform platform;
    platform.add_file("small.a48", "        memsize 2048\n        nop\n        jmp     nowhere\n");
    platform.add_file("whole.a48", "        inc     a\n");
    AssemblerOptions options = options_for_source("whole.a48", platform);
    const AssemblyResult kept = assemble(options, platform);
    EXPECT_EQ(kept.memorySize, 4096u) << "the 8048's 4 KiB";
    ASSERT_EQ(kept.statements.size(), 1u);
    EXPECT_TRUE(kept.used[0]);
    EXPECT_EQ(kept.memory[0], 0x17);

    options = options_for_source("small.a48", platform);
    // The size set by memsize is reported even though this source fails on the undefined nowhere.
    EXPECT_EQ(assemble(options, platform).memorySize, 2048u);
    options.keepsResult = false;
    const AssemblyResult bare = assemble(options, platform);
    EXPECT_EQ(bare.exitStatus, 3) << "the undefined name";
    // Without keepsResult these parts stay empty, while the status, the files read and the
    // diagnostics remain, so a caller can still tell why the run failed.
    EXPECT_TRUE(bare.memory.empty() && bare.used.empty() && bare.symbols.empty() && bare.statements.empty());
    EXPECT_EQ(bare.filesRead, std::vector<std::string>{"small.a48"});
    ASSERT_FALSE(bare.diagnostics.empty());
    EXPECT_EQ(bare.diagnostics.front().code, ErrorCode::undefinedLabel);
}

}  // namespace
}  // namespace tolva
