// The board file language: every statement into its description, numbers in
// every form, and errors with their line.

#include <gtest/gtest.h>

#include <string>

#include "sim/board_file.h"

namespace tolva::sim {
namespace {

// Feeds short board texts to parse_board and compares the BoardDescription or the BoardError that
// comes back with values written out by hand. The result holds one of the two, so parsed unwraps
// the description and failure the error. When the other alternative turns up, both record a test
// failure and return a default value, so the calling test goes on to its own checks. Numbers are
// also tested without a statement around them, through parse_board_number.
BoardDescription parsed(const std::string& text) {
    auto result = parse_board(text);
    if (auto* error = std::get_if<BoardError>(&result)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->message;
        return {};
    }
    return std::get<BoardDescription>(result);
}

BoardError failure(const std::string& text) {
    auto result = parse_board(text);
    if (auto* error = std::get_if<BoardError>(&result)) return *error;
    ADD_FAILURE() << "no error for: " << text;
    return {};
}

// The first member tells a pin from a port. The member that does not apply still needs a value,
// here p1 for a pin and t0 for a port.
constexpr Net pinNet(Pin pin) { return Net{true, Port::p1, pin}; }
constexpr Net portNet(Port port) { return Net{false, port, Pin::t0}; }

TEST(BoardFile, EmptyTextAndCommentsGiveTheBareBoard) {
    const auto board = parsed("# nothing here\n\n   \t# and again\n");
    EXPECT_EQ(board.externalMemory, 0);
    EXPECT_TRUE(board.wires.empty());
    EXPECT_TRUE(board.drives.empty());
    EXPECT_TRUE(board.pulses.empty());
    EXPECT_FALSE(board.expander);
    EXPECT_EQ(board.analog[0], 0);
}

TEST(BoardFile, TheTestSuitesBoardReads) {
    // The # ends the number without a blank before it, and the carriage return of the first line
    // falls inside the comment.
    const auto board = parsed("xram 256# the data memory\r\nwire t0 = p1.0\nwire t1 = p1.1  # the counter input\n"
                              "pulse int low 3 every 53 from 49\n");
    EXPECT_EQ(board.externalMemory, 256);
    // The count is asserted because the indexing below would read past the end of a shorter
    // vector.
    ASSERT_EQ(board.wires.size(), 2u);
    EXPECT_EQ(board.wires[0].pin, Pin::t0);
    EXPECT_EQ(board.wires[0].port, Port::p1);
    EXPECT_EQ(board.wires[0].bit, 0);
    EXPECT_EQ(board.wires[1].pin, Pin::t1);
    EXPECT_EQ(board.wires[1].bit, 1);
    ASSERT_EQ(board.pulses.size(), 1u);
    EXPECT_EQ(board.pulses[0].pin, Pin::interrupt);
    EXPECT_TRUE(board.pulses[0].low);
    EXPECT_EQ(board.pulses[0].width, 3u);
    EXPECT_EQ(board.pulses[0].period, 53u);
    EXPECT_EQ(board.pulses[0].first, 49u);
}

TEST(BoardFile, EveryOtherStatement) {
    // Upper and lower case are mixed on purpose, as are '=' with and without blanks and the hex
    // forms 0FEH, 0x96 and 34h.
    const auto board = parsed("DRIVE P1 = 0FEH\ndrive t1=0\nat 1200 drive t1 = 1\n"
                              "pulse t0 high 2 every 10\n"
                              "expander\ntie p4 p6\ntie t0 prog\n"
                              "analog an0 = 128\nanalog AN1 = 0x96\n"
                              "at 500 host data 0x12\nat 501 host command 34h\nat 900 host read\n");
    ASSERT_EQ(board.drives.size(), 3u);
    // A drive without an `at` prefix holds from cycle 0; the third one takes its start from `at
    // 1200`.
    EXPECT_EQ(board.drives[0].fromCycle, 0u);
    EXPECT_EQ(board.drives[0].net, portNet(Port::p1));
    EXPECT_EQ(board.drives[0].level, 0xFE);
    EXPECT_EQ(board.drives[1].net, pinNet(Pin::t1));
    EXPECT_EQ(board.drives[1].level, 0);
    EXPECT_EQ(board.drives[2].fromCycle, 1200u);
    EXPECT_EQ(board.drives[2].level, 1);
    ASSERT_EQ(board.pulses.size(), 1u);
    EXPECT_FALSE(board.pulses[0].low);
    EXPECT_EQ(board.pulses[0].first, 50u);
    EXPECT_TRUE(board.expander);
    ASSERT_EQ(board.ties.size(), 2u);
    EXPECT_EQ(board.ties[0][0], portNet(Port::p4));
    EXPECT_EQ(board.ties[0][1], portNet(Port::p6));
    EXPECT_EQ(board.ties[1][1], pinNet(Pin::prog));
    EXPECT_EQ(board.analog[0], 128);
    EXPECT_EQ(board.analog[1], 0x96);
    using Kind = BoardDescription::HostAccess::Kind;
    ASSERT_EQ(board.hostAccesses.size(), 3u);
    EXPECT_EQ(board.hostAccesses[0].cycle, 500u);
    EXPECT_EQ(board.hostAccesses[0].kind, Kind::data);
    EXPECT_EQ(board.hostAccesses[0].value, 0x12);
    EXPECT_EQ(board.hostAccesses[1].kind, Kind::command);
    EXPECT_EQ(board.hostAccesses[1].value, 0x34);
    EXPECT_EQ(board.hostAccesses[2].kind, Kind::read);
}

TEST(BoardFile, NumbersInEveryForm) {
    // Most rows spell 31: 0x1f is 1 * 16 + 15 and 37q is 3 * 8 + 7. The final h makes 0bh
    // hexadecimal, hence 11, although it opens like the binary prefix. A leading zero does not
    // mean octal, so 0777 stays 777.
    const struct {
        const char* text;
        uint64_t value;
    } cases[] = {
        {"31", 31},     {"0x1f", 31},  {"0X1F", 31},   {"$1f", 31},   {"0b11111", 31},  {"%11111", 31},
        {"1fh", 31},    {"0FFH", 255}, {"11111b", 31},   {"37q", 31},
        {"37o", 31},    {"31d", 31},   {"0bh", 11},    {"0777", 777}, {"18446744073709551615", UINT64_MAX},
    };
    // The result is an optional, and an empty one equals no number, so a refused text fails here
    // too.
    for (const auto& c : cases) EXPECT_EQ(parse_board_number(c.text), c.value) << c.text;
    // With the h suffix a number must open with a digit: ffh is refused where 0FFH is read. 129b
    // and 8q hold digits too large for their base, and 0x and $ have no digits at all. The last is
    // UINT64_MAX + 1, which must be refused and not wrap to 0.
    for (const char* bad : {"", "ff", "ffh", "12x", "129b", "8q", "0x", "$", "16#1f", "18446744073709551616"}) {
        EXPECT_EQ(parse_board_number(bad), std::nullopt) << bad;
    }
}

TEST(BoardFile, ErrorsNameTheirLineAndTheFault) {
    const struct {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"xram 256\nram 12\n", 2, "unknown statement 'ram'"},
        {"xram 0\n", 1, "xram needs 1 to 256 bytes"},
        {"xram 257\n", 1, "the size 257 is out of range (at most 256)"},
        {"xram\n", 1, "expected the size at the end of the line"},
        {"wire t0 p1.0\n", 1, "expected '=', found 'p1.0'"},
        {"wire t0 = p1.8\n", 1, "port p1 has no bit 8"},
        {"wire t0 = p3.1\n", 1, "'p3.1' is no port bit (such as p1.0, p2.7 or bus.3)"},
        {"wire prog = p1.1\n", 1, "'prog' is not an input pin (t0, t1 or int)"},
        {"drive t1 = 2\n", 1, "a pin's level 2 is out of range (at most 1)"},
        {"drive p1 = 0x100\n", 1, "a port's level 0x100 is out of range (at most 255)"},
        {"drive prog = 1\n", 1, "prog is the chip's output and cannot be driven"},
        {"drive p1 = zz\n", 1, "'zz' is not a number"},
        {"drive p1 = 1 2\n", 1, "unexpected '2' after the statement"},
        {"at 10 jump\n", 1, "expected drive or host after the cycle, found 'jump'"},
        {"at 10 host write 1\n", 1, "expected data, command or read, found 'write'"},
        {"pulse int low 53 every 53\n", 1, "a pulse's width must be at least 1 and less than its period"},
        {"pulse int low 0 every 53\n", 1, "a pulse's width must be at least 1 and less than its period"},
        {"pulse int sideways 1 every 53\n", 1, "expected low or high, found 'sideways'"},
        {"pulse int low 1 every 53 since 4\n", 1, "expected 'from', found 'since'"},
        {"tie p1 p1\n", 1, "a net cannot be tied to itself"},
        {"tie p1 q\n", 1, "'q' is no port or pin"},
        {"analog an2 = 1\n", 1, "expected an0 or an1, found 'an2'"},
        {"# a board\n\ntie p4 p5\ndrive p6 = 3\n", 3, "ports p4 to p7 need the expander statement"},
        {"expander\ndrive p4 = 0x10\n", 2, "a port's level 0x10 is out of range (at most 15)"},
    };
    for (const auto& c : cases) {
        const BoardError error = failure(c.text);
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_EQ(error.message, c.message) << c.text;
    }
}

}  // namespace
}  // namespace tolva::sim
