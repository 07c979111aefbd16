#pragma once
// A firmware test file (.t48) as read, before its names are looked up in
// the program's symbols. One statement a line, `#` to the end of a line a
// comment, words in any letter case:
//
//   program kbc.a48 --cpu=8042 -DXLATE    # a source and its assembler options, or an image
//   board board.txt                       # board statements may also stand inline
//   test "scan returns the code of key 5"
//     set r3 = 0x10
//     drive p1 = 0xdf
//     call scan within 500 cycles
//     expect a == 5
//     expect ram[0x20..0x21] == 1, 2
//   end

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tolva::firmware_tests {

/// A number, or a name of the program's symbols that stands for one.
struct Operand {
    uint64_t number = 0;
    std::string name;  ///< empty for a number
};

/// What `set` and `expect` name: a register, a flag, a memory cell or a range of them.
struct Target {
    enum class Kind : uint8_t {
        a, reg, psw, carry, auxCarry, f0, f1, bankSelect, stackPointer, timer,
        ram, xram, p1, p2, bus, pc, cycles, stack, dbb, sts
    };
    Kind kind = Kind::a;
    uint8_t reg = 0;              ///< R0-R7 of the bank in use
    Operand address;              ///< ram[...] and xram[...]
    std::optional<Operand> last;  ///< ram[ADDR..LAST]: a range
    std::string text;             ///< as written, for messages
};

enum class Comparison : uint8_t { equal, notEqual, less, lessOrEqual, greater, greaterOrEqual };

/// TARGET [& MASK] OP VALUE[,VALUE...]; a range compares a value per cell.
struct Expectation {
    Target target;
    std::optional<Operand> mask;
    Comparison comparison = Comparison::equal;
    std::vector<Operand> values;
};

struct SetStatement {
    Target target;
    std::vector<Operand> values;  ///< one, or one per cell of a range
};

/// `drive NET = LEVEL` (from the machine cycle the test has reached) or
/// `at CYCLE drive NET = LEVEL` (from that cycle after reset).
struct DriveStatement {
    std::optional<Operand> atCycle;
    std::string net;  ///< as the board file writes it: p1, t1, p2.3, ...
    Operand level;
};

/// `run N cycles`
struct RunCycles {
    Operand cycles;
};

/// `run until LABEL|ADDRESS [within N cycles]`
struct RunUntil {
    Operand address;
    std::optional<Operand> within;
};

/// `call LABEL [within N cycles]`: the routine runs until its own ret.
struct CallStatement {
    Operand address;
    std::optional<Operand> within;
};

struct ExpectStatement {
    Expectation expectation;
};

/// `host write data|command V`
struct HostWrite {
    bool command = false;
    Operand value;
};

/// `host read data|status [OP V] [within N cycles]`; reading data waits for OBF when `within` is given.
struct HostRead {
    bool status = false;
    std::optional<Expectation> expectation;  ///< its target is `dbb` or `sts`
    std::optional<Operand> within;
};

using Action = std::variant<SetStatement, DriveStatement, RunCycles, RunUntil, CallStatement, ExpectStatement,
                            HostWrite, HostRead>;

struct Statement {
    int line = 0;
    std::string text;  ///< the statement as written, without its comment
    Action action;
};

struct TestCase {
    std::string name;
    int line = 0;
    std::vector<Statement> statements;
};

struct TestFile {
    std::string programName;                  ///< as written, relative to the test file's folder
    std::vector<std::string> programOptions;  ///< what follows the program's name
    int programLine = 0;
    std::string boardName;                    ///< empty: only the inline board statements
    int boardLine = 0;
    /// The lines of the inline board statements, the other lines left empty,
    /// so that the board reader's line numbers are the test file's.
    std::string inlineBoard;
    std::vector<TestCase> tests;
};

/// A statement that could not be read: its line and what is wrong.
struct TestFileError {
    int line;
    std::string message;
};

/// The test file that `text` holds, or its first error.
std::variant<TestFile, TestFileError> parse_test_file(const std::string& text);

}  // namespace tolva::firmware_tests
