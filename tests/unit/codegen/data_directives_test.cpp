#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../test_support.h"

namespace tolva {
namespace {

constexpr int pass1 = 0;
constexpr int pass2 = 1;

using Diagnostics = std::vector<testing::ErrorAt>;

constexpr int unused = testing::unusedByte;

/// A run of prog.a48 through the command line's options, and what it left.
struct Assembled {
    std::unique_ptr<MemoryPlatform> platform = std::make_unique<MemoryPlatform>();
    AssemblyResult result;
    int status = 0;
    Diagnostics errors;

    const SymbolRecord* symbol(const std::string& name) const { return testing::symbol_of(result, name); }
    std::vector<int> bytes(uint16_t address, size_t count) const { return testing::bytes_of(result, address, count); }
};

Assembled assemble(const std::string& source, std::vector<std::string> options = {}) {
    Assembled assembled;
    assembled.platform->add_file("prog.a48", source);
    assembled.result = testing::assemble_program(*assembled.platform, std::move(options));
    assembled.status = assembled.result.exitStatus;
    assembled.errors = testing::errors_of(assembled.result);
    return assembled;
}

/// A source, the bytes expected from an address on, and the diagnostics.
struct ByteCase {
    const char* source;
    uint16_t address;
    std::vector<int> bytes;
    Diagnostics errors;
};

void check_cases(const std::vector<ByteCase>& cases) {
    for (const ByteCase& c : cases) {
        Assembled result = assemble(c.source);
        EXPECT_EQ(result.errors, c.errors) << c.source;
        EXPECT_EQ(result.status, c.errors.empty() ? 0 : 3) << c.source;
        EXPECT_EQ(result.bytes(c.address, c.bytes.size()), c.bytes) << c.source;
    }
}

TEST(DataDirectives, ByteLists) {
    check_cases({
        // Strings standing alone give their bytes; numbers one byte each.
        {" db 'ab',1,-1\n", 0, {0x61, 0x62, 0x01, 0xFF, unused}, {}},
        {" db -128,255,'',2\n", 0, {0x80, 0xFF, 0x02, unused}, {}},
        {" db 'AB'+1\n", 0, {}, {{ErrorCode::valueOutOfRange, pass1, 1}}},  // one number, 16707
        // The items before a bad one stay emitted.
        {" db 1,256,2\n", 0, {0x01, unused}, {{ErrorCode::valueOutOfRange, pass1, 1}}},
        {" db -129\n", 0, {unused}, {{ErrorCode::valueOutOfRange, pass1, 1}}},
        {" db 'a\\n\\x41\\101'\n", 0, {0x61, 0x0A, 0x41, 0x65, unused}, {}},
        // A label further down is 0 in pass 1; pass 2 writes its value.
        {" db later\nlater:\n", 0, {0x01, unused}, {}},
        // Words high byte first, within -32768..65535; longs whole.
        {" dw 0x1234,-32768,65535\n", 0, {0x12, 0x34, 0x80, 0x00, 0xFF, 0xFF, unused}, {}},
        {" dw 1,65536,2\n", 0, {0x00, 0x01, unused}, {{ErrorCode::valueOutOfRange, pass1, 1}}},
        {" dw -32769\n", 0, {unused}, {{ErrorCode::valueOutOfRange, pass1, 1}}},
        {" dw later\nlater:\n", 0, {0x00, 0x02, unused}, {}},
        {" dd -1\n", 0, {0xFF, 0xFF, 0xFF, 0xFF, unused}, {}},
        {" dd 0x12345678,later\nlater:\n", 0, {0x12, 0x34, 0x56, 0x78, 0x00, 0x00, 0x00, 0x08, unused}, {}},
    });
}

TEST(DataDirectives, CharacterMap) {
    check_cases({
        // Only string items of db are translated: 'a'+0 is a number.
        {" cmap 'a','XYZ'\n db 'abc'\n db 'a'+0,'d'\n", 0, {0x58, 0x59, 0x5A, 0x61, 0x64}, {}},
        // The translated byte of an escape sequence.
        {" cmap 10,'Z'\n db '\\n'\n", 0, {0x5A, unused}, {}},
        // In the map the characters stand as written, backslash included.
        {" cmap 'a','\\n'\n db 'abc'\n", 0, {0x5C, 0x6E, 0x63}, {}},
        {" cmap 'a',1,-1,'q'+1\n db 'abcd'\n", 0, {0x01, 0xFF, 0x72, 0x64}, {}},
        {" cmap 0\n db 'hi',7\n", 0, {0x00, 0x00, 0x07}, {}},
        {" cmap -128\n db 'a'\n", 0, {0x80}, {}},
        {" cmap 0\n cmap\n db 'hi'\n", 0, {0x68, 0x69}, {}},
        // Each pass starts with the identity: the first db is not translated in pass 2.
        {" db 'a'\n cmap 'a','Z'\n db 'a'\n", 0, {0x61, 0x5A}, {}},
        // Entries stored before an error keep their value.
        {" cmap 255,'xy'\n db '\\xff'\n", 0, {0x78}, {{ErrorCode::valueOutOfRange, pass1, 1}}},
        {" cmap 'a',1,300\n db 'abc'\n", 0, {0x01, 0x62, 0x63}, {{ErrorCode::valueOutOfRange, pass1, 1}}},
        {" cmap 256,1\n", 0, {}, {{ErrorCode::valueOutOfRange, pass1, 1}}},
        {" cmap 256\n", 0, {}, {{ErrorCode::valueOutOfRange, pass1, 1}}},
        // A negative start index names no map entry.
        {" cmap -1,'x'\n db '\\xff'\n", 0, {0xFF}, {{ErrorCode::valueOutOfRange, pass1, 1}}},
        {" cmap later\nlater:\n", 0, {}, {{ErrorCode::undefinedLabel, pass1, 1}}},
        {" cmap later,1\nlater:\n", 0, {}, {{ErrorCode::undefinedLabel, pass1, 1}}},
        {" cmap 'a','x',later\nlater:\n db 'ab'\n", 0, {0x78, 0x62}, {{ErrorCode::undefinedLabel, pass1, 1}}},
    });
}

TEST(DataDirectives, SpaceAndAlignment) {
    check_cases({
        // ds writes 0x00, not the fill byte, and marks it used.
        {" ds 3\n ret\n", 0, {0x00, 0x00, 0x00, 0x83, unused}, {}},
        {" ds 0\n", 0, {unused}, {{ErrorCode::valueOutOfRange, pass1, 1}}},
        {" ds 65536\n", 0, {unused}, {{ErrorCode::valueOutOfRange, pass1, 1}}},
        {" ds later\nlater:\n", 0, {unused}, {{ErrorCode::undefinedLabel, pass1, 1}}},
        // Overwriting stops ds after its first byte.
        {" org 0x10\n ret\n ret\n org 0xF\n ds 3\n", 0xF, {0x00, 0x00, 0x83, unused}, {{ErrorCode::overwriting, pass1, 5}}},
        // In bss only the location counter moves.
        {" bss\n ds 4\n code\n ret\n", 0, {0x83, unused}, {}},
        {" bss\n ds 4\n code\n ret\n bss\n ds 1\n code\n org 4\n ret\n", 4, {0x83}, {}},
        // align pads with 0x00 to a multiple of its operand, 2 by default.
        {" ret\n ret\n align\n ret\n", 0, {0x83, 0x83, 0x83, unused}, {}},
        {" ret\n align\n ret\n", 0, {0x83, 0x00, 0x83, unused}, {}},
        {" org 0x103\n align 4\n ret\n", 0x103, {0x00, 0x83, unused}, {}},
        {" org 0x104\n align 4\n ret\n", 0x103, {unused, 0x83, unused}, {}},
        {" org 0x101\n align 256\n ret\n", 0x101, {0x00, 0x00}, {}},
        {" org 0x101\n align 256\n ret\n", 0x1FF, {0x00, 0x83, unused}, {}},
        {" align 1\n", 0, {unused}, {{ErrorCode::valueOutOfRange, pass1, 1}}},
        {" align 65536\n", 0, {unused}, {{ErrorCode::valueOutOfRange, pass1, 1}}},
        {" align later\nlater:\n", 0, {unused}, {{ErrorCode::undefinedLabel, pass1, 1}}},
        // Padding is worked out on the unsigned location counter.
        {" memsize 0\n org 0xFFFF\n align 0x8000\n", 0xFFFF, {0x00, unused}, {}},
    });
}

TEST(DataDirectives, OriginSegmentsAndMemorySize) {
    check_cases({
        {" org 0x20\n ret\n", 0x1F, {unused, 0x83, unused}, {}},
        {" org 0x40\n ret\n org 0x20\n ret\n", 0x20, {0x83, unused}, {}},
        // In pass 1 only the origin's own address is tested.
        {" ret\n org 0\n ret\n", 0, {0x83}, {{ErrorCode::invalidOrigin, pass1, 2}}},
        {" ret\n org 1\n ret\n", 0, {0x83, 0x83}, {}},
        {" org 65536\n", 0, {}, {{ErrorCode::valueOutOfRange, pass1, 1}}},
        {" org -32769\n", 0, {}, {{ErrorCode::valueOutOfRange, pass1, 1}}},
        {" org later\nlater:\n", 0, {}, {{ErrorCode::undefinedLabel, pass1, 1}}},
        // Beyond the default limit of 4096 bytes: the origin, and each statement that emits there.
        {" org 0x2000\n ret\n nop\n", 0x2000, {0x83, 0x00},
         {{ErrorCode::outsideMemory, pass1, 1}, {ErrorCode::outsideMemory, pass1, 2},
          {ErrorCode::outsideMemory, pass1, 3}}},
        // A statement that ends at the limit fits; one that runs past it is outside memory, once, and
        // keeps its bytes.
        {" org 0xFFE\n dw 1\n", 0xFFE, {0x00, 0x01}, {}},
        {" org 0xFFF\n dw 1\n", 0xFFF, {0x00, 0x01}, {{ErrorCode::outsideMemory, pass1, 2}}},
        {" org 0xFFC\n db 1,2,3,4,5,6\n", 0xFFC, {1, 2, 3, 4, 5, 6}, {{ErrorCode::outsideMemory, pass1, 2}}},
        {" org -1\n", 0, {}, {{ErrorCode::outsideMemory, pass1, 1}}},
        // Each segment resumes at its own counter.
        {" ret\n data\n org 0x40\n db 1\n code\n ret\n data\n db 2\n", 0, {0x83, 0x83, unused}, {}},
        {" ret\n data\n org 0x40\n db 1\n code\n ret\n data\n db 2\n", 0x40, {0x01, 0x02, unused}, {}},
        {" bss\n org 0x2000\n code\n ret\n bss\n", 0, {0x83}, 
         {{ErrorCode::outsideMemory, pass1, 2}, {ErrorCode::outsideMemory, pass1, 5}}},
        // memsize: a power of two, no limit, or a size in bytes.
        {" memsize 11\n org 0x7FF\n ret\n", 0x7FF, {0x83}, {}},
        {" memsize 11\n org 0x800\n", 0, {}, {{ErrorCode::outsideMemory, pass1, 2}}},
        {" memsize 15\n org 0x7FFF\n ret\n org 0x8000\n", 0x7FFF, {0x83}, {{ErrorCode::outsideMemory, pass1, 4}}},
        {" memsize 16\n org 0xFFFF\n ret\n", 0xFFFF, {0x83}, {}},
        {" memsize 0\n org 0xFFFF\n dw 0x1234\n", 0xFFFF, {0x12}, {}},
        {" memsize 0\n org 0xFFFF\n dw 0x1234\n", 0, {0x34}, {}},
        {" memsize 300\n org 299\n ret\n", 299, {0x83}, {}},
        {" memsize 300\n org 300\n", 0, {}, {{ErrorCode::outsideMemory, pass1, 2}}},
        {" memsize 256\n org 256\n", 0, {}, {{ErrorCode::outsideMemory, pass1, 2}}},
        {" memsize 0x1000C\n org 0xFFF\n ret\n org 0x1000\n", 0xFFF, {0x83}, {{ErrorCode::outsideMemory, pass1, 4}}},
        {" memsize 100\n", 0, {}, {{ErrorCode::valueOutOfRange, pass1, 1}}},
        {" memsize 17\n", 0, {}, {{ErrorCode::valueOutOfRange, pass1, 1}}},
        {" memsize 255\n", 0, {}, {{ErrorCode::valueOutOfRange, pass1, 1}}},
        {" memsize -1\n", 0, {}, {{ErrorCode::valueOutOfRange, pass1, 1}}},
        {" memsize 0x8000\n", 0, {}, {{ErrorCode::valueOutOfRange, pass1, 1}}},
        {" memsize later\nlater:\n", 0, {}, {{ErrorCode::undefinedLabel, pass1, 1}}},
    });
}

TEST(DataDirectives, MemorySizeOutlivesPass1) {
    // Pass 2 starts with the limit pass 1 left, so the first org is already checked against 2048.
    Assembled result = assemble(" org 0x900\n memsize 12\n memsize 11\n");
    EXPECT_EQ(result.errors, (Diagnostics{{ErrorCode::outsideMemory, pass2, 1}}));
    // Below 0x900 and at least 2048: the 2048 bytes of memsize 11.
    Assembled lastByte = assemble(" org 0x7FF\n ret\n memsize 12\n memsize 11\n");
    EXPECT_EQ(lastByte.errors, Diagnostics{});
    EXPECT_EQ(lastByte.bytes(0x7FF, 1), std::vector<int>{0x83});
}

TEST(DataDirectives, SegmentCountersStartAtZeroInEachPass) {
    // A stale bss counter from pass 1 would move buf in pass 2 (a phase error).
    Assembled result = assemble(" ret\n bss\nbuf ds 4\n code\n ret\n");
    EXPECT_EQ(result.errors, Diagnostics{});
    ASSERT_NE(result.symbol("buf"), nullptr);
    EXPECT_EQ(result.symbol("buf")->value, 0);
    EXPECT_EQ(result.bytes(0, 3), (std::vector<int>{0x83, 0x83, unused}));
}

TEST(DataDirectives, NamedValues) {
    struct Case {
        const char* source;
        const char* name;
        SymbolType type;
        int32_t value;
        Diagnostics errors;
    };
    const std::vector<Case> cases = {
        {"x equ 5\n", "x", SymbolType::constant, 5, {}},
        {"x equ -70000\n", "x", SymbolType::constant, -70000, {}},
        {"x equ 5\nx equ 6\n", "x", SymbolType::constant, 5, {{ErrorCode::redefinition, pass1, 2}}},
        {"x: ret\nx equ 6\n", "x", SymbolType::constant, 0, {{ErrorCode::redefinition, pass1, 2}}},
        {"y set 1\ny set 2\n", "y", SymbolType::variable, 2, {}},
        {"z = 5\nz = z+1\n", "z", SymbolType::variable, 6, {}},
        {"z = 5\n", "z", SymbolType::variable, 5, {}},
        // A value from further down: pass 1 runs again and finds it.
        {"k equ later\n ret\nlater:\n", "k", SymbolType::constant, 1, {}},
        // A variable may follow the label it is computed from.
        {"v set later\n ret\nlater:\n", "v", SymbolType::variable, 1, {}},
    };
    for (const Case& c : cases) {
        Assembled result = assemble(c.source);
        EXPECT_EQ(result.errors, c.errors) << c.source;
        const SymbolRecord* symbol = result.symbol(c.name);
        ASSERT_NE(symbol, nullptr) << c.source;
        EXPECT_EQ(symbol->kind, c.type) << c.source;
        EXPECT_EQ(symbol->value, c.value) << c.source;
    }
    Assembled result = assemble("x equ 5\ny set 1\nz = 2\n");
    for (const char* name : {"x", "y", "z"}) {
        ASSERT_NE(result.symbol(name), nullptr) << name;
        EXPECT_EQ(result.symbol(name)->attribute, 0x50) << name;
    }
}

TEST(DataDirectives, LabelsCarryTheKindOfData) {
    Assembled result = assemble(
        "b db 1\nw dw 1\nl dd 1\ns ds 1\n data\n org 0x100\nd db 1\ne dw 1\n bss\n org 0x200\nr ds 2\nq dd 0\n");
    ASSERT_EQ(result.errors, Diagnostics{});
    struct Expected {
        const char* name;
        uint8_t flags;
        int32_t value;
    };
    for (const Expected& e : std::vector<Expected>{{"b", 0x01, 0},     {"w", 0x02, 1},     {"l", 0x04, 3},
                                                   {"s", 0x01, 7},     {"d", 0x11, 0x100}, {"e", 0x12, 0x101},
                                                   {"r", 0x21, 0x200}, {"q", 0x24, 0x202}}) {
        const SymbolRecord* symbol = result.symbol(e.name);
        ASSERT_NE(symbol, nullptr) << e.name;
        EXPECT_EQ(symbol->attribute, e.flags) << e.name;
        EXPECT_EQ(symbol->value, e.value) << e.name;
    }
    // Nothing of the bss items is in the image.
    EXPECT_EQ(result.bytes(0x200, 6), std::vector<int>(6, unused));
}

TEST(DataDirectives, StartAddress) {
    struct Case {
        const char* source;
        uint16_t startAddress;
        Diagnostics errors;
    };
    const std::vector<Case> cases = {
        {" ret\n", 0xFFFF, {}},
        {" end\n", 0xFFFF, {}},
        {" ret\nmain: ret\n end main\n", 1, {}},
        {" ret\n end later\nlater: ret\n", 1, {}},
        {" end 1\n end 2\n", 2, {}},
        {" end 0xFFF\n", 0xFFF, {}},
        {" end 0x1000\n", 0xFFFF, {{ErrorCode::valueOutOfRange, pass1, 1}}},
        {" end -1\n", 0xFFFF, {{ErrorCode::valueOutOfRange, pass1, 1}}},
        {" memsize 0\n end -32767\n", 0x8001, {}},
        {" memsize 0\n end 65535\n", 0xFFFF, {}},
        {" memsize 0\n end -32768\n", 0xFFFF, {{ErrorCode::valueOutOfRange, pass1, 2}}},
        {" memsize 0\n end 65536\n", 0xFFFF, {{ErrorCode::valueOutOfRange, pass1, 2}}},
    };
    for (const Case& c : cases) {
        Assembled result = assemble(c.source);
        EXPECT_EQ(result.errors, c.errors) << c.source;
        EXPECT_EQ(result.result.startAddress, c.startAddress) << c.source;
    }
    // The lines after end are still assembled.
    Assembled result = assemble(" ret\n end 0\n ret\nafter: db 5\n");
    EXPECT_EQ(result.errors, Diagnostics{});
    EXPECT_EQ(result.bytes(0, 4), (std::vector<int>{0x83, 0x83, 0x05, unused}));
    ASSERT_NE(result.symbol("after"), nullptr);
    EXPECT_EQ(result.symbol("after")->value, 2);
}

// The directives and "-n" are accepted and change nothing; a verbose run
// tells whether the command line switched optimisations off.
TEST(DataDirectives, OptimizationSwitch) {
    struct Case {
        const char* source;
        std::vector<std::string> options;
        const char* announced;
    };
    const std::vector<Case> cases = {
        {" ret\n", {}, "Optimization enabled.\n"},
        {" noopt\n", {}, "Optimization enabled.\n"},
        {" noopt\n opt\n", {}, "Optimization enabled.\n"},
        {" opt\n noopt\n", {}, "Optimization enabled.\n"},
        {" opt\n", {"-n"}, "Optimization disabled.\n"},
        {" noopt\n", {"-n"}, "Optimization disabled.\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> options = c.options;
        options.push_back("-v");
        Assembled result = assemble(c.source, options);
        EXPECT_EQ(result.errors, Diagnostics{}) << c.source;
        EXPECT_NE(result.platform->standard_output_text().find(c.announced), std::string::npos) << c.source;
    }
}

}  // namespace
}  // namespace tolva
