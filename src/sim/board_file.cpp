/*
 * Turns the text of a board file into a BoardDescription, one line at a time. parse_board cuts out
 * a line, split_words makes lower-case words of it, and a StatementReader hands these from left to
 * right to read_statement, which chooses by keyword what to read and fills in the board. Bad input
 * throws StatementError, which parse_board catches and pairs with the line number. The words must
 * be lower case by then: the name tables and digit_value know no capitals.
 */
#include "sim/board_file.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace tolva::sim {

namespace {

/// The machine cycle at which a pulse's first active part starts when the
/// statement names none.
constexpr uint64_t defaultPulseStart = 50;

// Goes through unsigned char because std::tolower is undefined for a negative value other than
// EOF, which a plain char holding a byte above 0x7F can be.
std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// Gives 99 for no digit: that is above all the radixes used here (2, 8, 10, 16), so the single
// comparison in digits_value refuses it. A capital letter gives 99 too, so callers pass lower-case
// text.
int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return 99;
}

/// The digits in `radix`, all of them, or nothing (an empty text, a digit outside the radix, an overflow).
std::optional<uint64_t> digits_value(std::string_view digits, unsigned radix) {
    if (digits.empty()) return std::nullopt;
    uint64_t value = 0;
    for (const char c : digits) {
        const auto digit = static_cast<unsigned>(digit_value(c));
        if (digit >= radix) return std::nullopt;
        // Tests before multiplying, since unsigned arithmetic would wrap silently. In decimal,
        // with value at 1844674407370955161, a next digit 5 passes and gives 2^64 - 1, while 6
        // lowers the limit to 1844674407370955160 and is refused.
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / radix) return std::nullopt;
        value = value * radix + digit;
    }
    return value;
}

/// The Intel form: decimal digits first, and a radix letter at the end or none.
std::optional<uint64_t> intel_number(std::string_view text) {
    // The leading digit keeps words such as ffh from being numbers (0ffh is one) and ensures that
    // at least one digit is left once the radix letter is cut off.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
    unsigned radix = 10;
    // Only the last character chooses the radix, although b and d are hexadecimal digits as well:
    // 1bh is 27, 1b is 1, and 1d is decimal 1, not 29.
    switch (text.back()) {
    case 'h': radix = 16; break;
    case 'b': radix = 2; break;
    case 'o':
    case 'q': radix = 8; break;
    case 'd': radix = 10; break;
    default: return digits_value(text, 10);
    }
    return digits_value(text.substr(0, text.size() - 1), radix);
}

std::optional<uint64_t> prefixed_number(std::string_view text) {
    if (text.starts_with("0x")) return digits_value(text.substr(2), 16);
    if (text.starts_with("0b")) return digits_value(text.substr(2), 2);
    if (text.starts_with("$")) return digits_value(text.substr(1), 16);
    if (text.starts_with("%")) return digits_value(text.substr(1), 2);
    return std::nullopt;
}

/// One statement's words: `=` is a word of its own, a `#` ends the line.
std::vector<std::string> split_words(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    const auto finish_word = [&] {
        if (!word.empty()) words.push_back(lower(word));
        word.clear();
    };
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '#') break;
        // A carriage return counts as space here, so lines ending in CR LF read the same as those
        // ending in LF.
        if (std::isspace(static_cast<unsigned char>(c))) {
            finish_word();
        } else if (c == '=') {
            finish_word();
            words.emplace_back("=");
        } else {
            word += c;
        }
    }
    finish_word();
    return words;
}

struct NamedPort {
    std::string_view name;
    Port port;
};
constexpr NamedPort portNames[] = {
    {"p0", Port::p0}, {"p1", Port::p1}, {"p2", Port::p2}, {"bus", Port::bus},
    {"p4", Port::p4}, {"p5", Port::p5}, {"p6", Port::p6}, {"p7", Port::p7},
};

struct NamedPin {
    std::string_view name;
    Pin pin;
};
constexpr NamedPin pinNames[] = {{"t0", Pin::t0}, {"t1", Pin::t1}, {"int", Pin::interrupt}, {"prog", Pin::prog}};

std::optional<Port> port_named(std::string_view name) {
    for (const auto& entry : portNames) {
        if (entry.name == name) return entry.port;
    }
    return std::nullopt;
}

std::optional<Pin> pin_named(std::string_view name) {
    for (const auto& entry : pinNames) {
        if (entry.name == name) return entry.pin;
    }
    return std::nullopt;
}

// Relies on the order of the Port values: p4 to p7 must follow all the others, bus included, for
// this comparison to hold.
bool is_expander_port(Port port) { return port >= Port::p4; }

/// The expander's ports have four lines, the others eight.
unsigned port_width(Port port) { return is_expander_port(port) ? 4 : 8; }

/// Thrown inside this file only: the message of the statement being read.
struct StatementError {
    std::string message;
};

/// Reads one statement's words from left to right.
class StatementReader {
  public:
    explicit StatementReader(std::vector<std::string> words) : words(std::move(words)) {}

    bool at_end() const { return position == words.size(); }

    std::string next(std::string_view what) {
        if (at_end()) throw StatementError{"expected " + std::string(what) + " at the end of the line"};
        return words[position++];
    }

    void expect(std::string_view word) {
        const std::string found = next("'" + std::string(word) + "'");
        if (found != word) throw StatementError{"expected '" + std::string(word) + "', found '" + found + "'"};
    }

    // highest is inclusive, and callers choose it to fit the type they cast the result to, so
    // their narrowing casts lose nothing.
    uint64_t number(std::string_view what, uint64_t highest) {
        const std::string text = next(what);
        const auto value = parse_board_number(text);
        if (!value) throw StatementError{"'" + text + "' is not a number"};
        if (*value > highest) {
            throw StatementError{std::string(what) + " " + text + " is out of range (at most " +
                                 std::to_string(highest) + ")"};
        }
        return *value;
    }

    Pin input_pin() {
        const std::string name = next("a pin");
        const auto pin = pin_named(name);
        if (!pin || *pin == Pin::prog) throw StatementError{"'" + name + "' is not an input pin (t0, t1 or int)"};
        return *pin;
    }

    // The half of the Net that does not apply gets a fixed filler (t0 for a port, p1 for a pin),
    // so one name gives the same fields each time and a tie can compare two nets. drivable rules
    // out prog; a tie passes false and may name it.
    Net net(bool drivable) {
        const std::string name = next("a port or a pin");
        if (const auto port = port_named(name)) return Net{false, *port, Pin::t0};
        const auto pin = pin_named(name);
        if (!pin) throw StatementError{"'" + name + "' is no port or pin"};
        if (drivable && *pin == Pin::prog) throw StatementError{"prog is the chip's output and cannot be driven"};
        return Net{true, Port::p1, *pin};
    }

    void finish() {
        if (!at_end()) throw StatementError{"unexpected '" + words[position] + "' after the statement"};
    }

  private:
    std::vector<std::string> words;
    size_t position = 0;
};

/// `wire PIN = PORT.BIT`
BoardDescription::Wire read_wire(StatementReader& reader) {
    const Pin pin = reader.input_pin();
    reader.expect("=");
    const std::string bitName = reader.next("a port bit");
    const size_t dot = bitName.find('.');
    const auto port = port_named(bitName.substr(0, dot));
    // Without a dot there is no bit, so p1 alone is refused; the test also keeps npos + 1, which
    // wraps to 0, from passing the whole word as digits. The bit is plain decimal: p1.0x2 is
    // refused.
    const auto bit = dot == std::string::npos ? std::nullopt : digits_value(bitName.substr(dot + 1), 10);
    if (!port || !bit) throw StatementError{"'" + bitName + "' is no port bit (such as p1.0, p2.7 or bus.3)"};
    if (*bit >= port_width(*port)) throw StatementError{"port " + bitName.substr(0, dot) + " has no bit " +
                                                        std::to_string(*bit)};
    return {pin, *port, static_cast<uint8_t>(*bit)};
}

/// `drive NET = LEVEL`, after an `at CYCLE` when `fromCycle` is not 0.
BoardDescription::Drive read_drive(StatementReader& reader, uint64_t fromCycle) {
    const Net net = reader.net(true);
    reader.expect("=");
    // A pin takes 0 or 1. A port takes as many bits as it has lines: p1 gives (1 << 8) - 1 = 255,
    // p4 gives 15.
    const uint64_t highest = net.isPin ? 1 : (1U << port_width(net.port)) - 1;
    const auto level = reader.number(net.isPin ? "a pin's level" : "a port's level", highest);
    return {fromCycle, net, static_cast<uint8_t>(level)};
}

/// `pulse PIN low|high WIDTH every PERIOD [from FIRST]`
BoardDescription::Pulse read_pulse(StatementReader& reader) {
    BoardDescription::Pulse pulse{};
    pulse.pin = reader.input_pin();
    const std::string level = reader.next("low or high");
    if (level != "low" && level != "high") throw StatementError{"expected low or high, found '" + level + "'"};
    pulse.low = level == "low";
    pulse.width = static_cast<uint32_t>(reader.number("the width", std::numeric_limits<uint32_t>::max()));
    reader.expect("every");
    pulse.period = static_cast<uint32_t>(reader.number("the period", std::numeric_limits<uint32_t>::max()));
    // Leaves at least one inactive cycle in each period: 3 every 53 has 3 active cycles and 50
    // others. As the width is at least 1, a period of 0 is refused here too.
    if (pulse.width == 0 || pulse.width >= pulse.period) {
        throw StatementError{"a pulse's width must be at least 1 and less than its period"};
    }
    pulse.first = defaultPulseStart;
    if (!reader.at_end()) {
        reader.expect("from");
        pulse.first = reader.number("the first cycle", std::numeric_limits<uint64_t>::max());
    }
    return pulse;
}

/// `host data V`, `host command V`, `host read`, after `at CYCLE`.
BoardDescription::HostAccess read_host_access(StatementReader& reader, uint64_t cycle) {
    using Kind = BoardDescription::HostAccess::Kind;
    const std::string kind = reader.next("data, command or read");
    if (kind == "read") return {cycle, Kind::read, 0};
    if (kind != "data" && kind != "command") {
        throw StatementError{"expected data, command or read, found '" + kind + "'"};
    }
    const auto value = static_cast<uint8_t>(reader.number("the byte", 0xFF));
    return {cycle, kind == "data" ? Kind::data : Kind::command, value};
}

/// `at CYCLE drive ...` or `at CYCLE host ...`
void read_timed(StatementReader& reader, BoardDescription& board) {
    const uint64_t cycle = reader.number("the machine cycle", std::numeric_limits<uint64_t>::max());
    const std::string action = reader.next("drive or host");
    if (action == "drive") {
        board.drives.push_back(read_drive(reader, cycle));
    } else if (action == "host") {
        board.hostAccesses.push_back(read_host_access(reader, cycle));
    } else {
        throw StatementError{"expected drive or host after the cycle, found '" + action + "'"};
    }
}

/// `analog an0 = V`, `analog an1 = V`
void read_analog(StatementReader& reader, BoardDescription& board) {
    const std::string input = reader.next("an0 or an1");
    if (input != "an0" && input != "an1") throw StatementError{"expected an0 or an1, found '" + input + "'"};
    reader.expect("=");
    board.analog[input == "an0" ? 0 : 1] = static_cast<uint8_t>(reader.number("the analog value", 0xFF));
}

/// Whether the statement names one of the expander's ports.
bool uses_expander(const std::vector<std::string>& words) {
    for (const auto& word : words) {
        const auto port = port_named(word.substr(0, word.find('.')));
        if (port && is_expander_port(*port)) return true;
    }
    return false;
}

void read_statement(StatementReader& reader, BoardDescription& board) {
    const std::string keyword = reader.next("a statement");
    if (keyword == "xram") {
        board.externalMemory = static_cast<uint16_t>(reader.number("the size", 256));
        if (board.externalMemory == 0) throw StatementError{"xram needs 1 to 256 bytes"};
    } else if (keyword == "wire") {
        board.wires.push_back(read_wire(reader));
    } else if (keyword == "drive") {
        board.drives.push_back(read_drive(reader, 0));
    } else if (keyword == "at") {
        read_timed(reader, board);
    } else if (keyword == "pulse") {
        board.pulses.push_back(read_pulse(reader));
    } else if (keyword == "expander") {
        board.expander = true;
    } else if (keyword == "tie") {
        const Net first = reader.net(false);
        const Net second = reader.net(false);
        if (first == second) throw StatementError{"a net cannot be tied to itself"};
        board.ties.push_back({first, second});
    } else if (keyword == "analog") {
        read_analog(reader, board);
    } else {
        throw StatementError{"unknown statement '" + keyword + "'"};
    }
    // Runs after each known statement, so leftover words are an error, as in "expander p4". The
    // board may already have changed by then; parse_board returns the error in its place.
    reader.finish();
}

}  // namespace

std::optional<uint64_t> parse_board_number(std::string_view text) {
    const std::string word = lower(text);
    // A text that fails as a prefixed number may still be an Intel one: 0b1h starts with 0b, but h
    // is no binary digit, so it is read as B1 hexadecimal, 177.
    if (const auto value = prefixed_number(word)) return value;
    return intel_number(word);
}

std::variant<BoardDescription, BoardError> parse_board(std::string_view text) {
    BoardDescription board;
    int lineNumber = 0;
    int firstExpanderUse = 0;
    size_t start = 0;
    while (start < text.size()) {
        // The last line may lack a newline: find then gives npos, and min turns it into the end of
        // the text. start becomes size + 1, and the loop ends.
        const size_t end = std::min(text.find('\n', start), text.size());
        ++lineNumber;
        auto words = split_words(text.substr(start, end - start));
        start = end + 1;
        if (words.empty()) continue;
        // Must come before the words are moved into the reader. 0 stands for no use yet, as lines
        // count from 1.
        if (firstExpanderUse == 0 && uses_expander(words)) firstExpanderUse = lineNumber;
        StatementReader reader(std::move(words));
        try {
            read_statement(reader, board);
        } catch (const StatementError& error) {
            return BoardError{lineNumber, error.message};
        }
    }
    // Waits for the end of the text, since the expander statement may stand below the first use of
    // its ports; the error still names that first use.
    if (firstExpanderUse != 0 && !board.expander) {
        return BoardError{firstExpanderUse, "ports p4 to p7 need the expander statement"};
    }
    return board;
}

}  // namespace tolva::sim
