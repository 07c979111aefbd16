/*
 * Fills an options record from the command line and builds the banner, usage and help texts.
 * Parsing starts from the defaults and takes the arguments in order, trying each as a long option,
 * then as a group of letters behind a sign, then as the source name. A refused argument or a
 * request for help prints its text and leaves by throwing ExitRequest, so a normal return means
 * that a source was named. The letters in the usage line are gathered from the sorted help lines,
 * which keeps the two texts in step.
 */
#include "driver/options.h"

#include <algorithm>
#include <optional>

#include "ascii.h"
#include "exit_status.h"
#include "isa/chips.h"
#include "library/option_defaults.h"
#include "tolva/warnings.h"

namespace tolva {

namespace {

// Help lines as printed, without the period the display adds. The first two
// characters are the option's sign and letter.
constexpr std::array<std::string_view, 18> generalHelpLines = {
    "-c       : Show number of cycles per instruction in listing",
    "-D<name> : Define label, if no name given define DEBUG",
    "-g       : Generate source-level debug information",
    "-h<num>  : Specify height of page for listing",
    "-i       : Ignore case in opcodes",
    "-I<path> : Specify include file path string",
    "-l       : Generate pass 2 listing",
    "-l<name> : Listing file name",
    "-m       : Show macro expansions in listing",
    "-n       : Disable optimizations",
    "-o<name> : Binary/hex output file name",
    "-p       : Generate pass 1 listing",
    "-q       : Quiet mode",
    "-t       : Generate symbol table",
    "-u       : List memory usage map",
    "-v       : Verbose mode",
    "-w<wid>  : Specify listing width, 131 if no number given",
    "-z       : Fill unused memory with zeros",
};

// The MCS-48 family has no options of its own.
constexpr std::array<std::string_view, 0> processorHelpLines = {};

// Both lines carry the letter s in second place, so they sort next to each other and give the
// usage line a single s.
constexpr std::array<std::string_view, 2> formatHelpLines = {
    "-s1 -s   : Write s-records instead of binary file",
    "-s2      : Write intel-hex file instead of binary file",
};

// The long options, shown by "--help" after the specified help.
constexpr std::array<std::string_view, 12> longOptionHelpLines = {
    "--cpu=C            : Assemble for chip C, such as 8048 (the default), 8042, 8022 or 80C49",
    "--error-format=F   : Diagnostics in form F, classic (the default) or gnu",
    "--max-errors=N     : Stop a pass after N errors, 0 for no limit (default 100000)",
    "--max-lines=N      : Stop a pass after N lines read, 0 for no limit (default 10000000)",
    "--deps=FILE        : Write a make rule of the files read to FILE",
    "--deps-target=T    : Name T as the target of that rule instead of the object file",
    "--binary-range=S-E : Binary file of the addresses S through E, unused ones filled",
    "--warnings=error   : Report each warning as an error",
    "--no-warn=W,...    : No warnings of kinds W: hi-prefix, forward-condition, bank, bank-wrap",
    "--select-banks     : Insert sel mb0 or sel mb1 before a jmp or call into the other bank",
    "--help             : Show this help",
    "--version          : Show the banner line",
};

constexpr uint16_t defaultWideListing = 131;
constexpr uint16_t minimumPageWidth = 60;
// Smaller heights are raised to this, except 0, which is kept as it is.
constexpr uint16_t minimumPageHeight = 20;

/// The value of a digit in the given base, or -1.
int digit_value(char c, unsigned base) {
    const int value = ascii::hex_digit_value(c);
    // A digit too large for the base counts as no digit: '9' in base 8 gives -1, so "09" is not a
    // number to read_long.
    return value >= 0 && static_cast<unsigned>(value) < base ? value : -1;
}

/// Reads an integer in the syntax of "%li": leading white space, an optional
/// sign, "0x" for hexadecimal, a leading 0 for octal, decimal otherwise; unlike
/// "%li" the whole text must be the number. The value wraps to 32 bits.
/// Nothing without a digit or with anything after the digits.
std::optional<int32_t> read_long(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && ascii::is_space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    unsigned base = 10;
    if (i < text.size() && text[i] == '0') {
        base = 8;
        bool hexPrefix = i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X');
        // The prefix counts only with a hexadecimal digit behind it. "0x1F" skips to the 1 and
        // reads 31; a bare "0x" stays octal, stops at the x and is refused below. In octal the
        // leading 0 is not skipped, so "0" alone still has its one digit.
        if (hexPrefix && i + 2 < text.size() && digit_value(text[i + 2], 16) >= 0) {
            base = 16;
            i += 2;
        }
    }
    uint32_t value = 0;
    size_t digits = 0;
    for (; i < text.size(); ++i, ++digits) {
        int digit = digit_value(text[i], base);
        if (digit < 0) break;
        // Unsigned arithmetic makes the wrap well defined: 4294967295 ends up as -1 after the
        // final cast.
        value = value * base + static_cast<uint32_t>(digit);
    }
    // Both tests are needed: "-" has no digits at all, while "12k" has two but stops before the
    // end.
    if (digits == 0 || i != text.size()) return std::nullopt;
    // Negating in unsigned form avoids signed overflow, also for -2147483648.
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

/// Reads a count written in decimal digits only, up to 4294967295.
std::optional<uint32_t> read_count(std::string_view text) {
    // Ten digits are enough for 4294967295 and cannot overflow the 64-bit sum, so the range needs
    // checking only once, after the loop. Leading zeros count towards the ten.
    if (text.empty() || text.size() > 10) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (!ascii::is_digit(c)) return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(value);
}

/// Reads an address of "--binary-range": decimal digits, or "0x" or "0X" and
/// hexadecimal digits, up to 0xFFFF. A decimal number with a leading zero is
/// refused: C reads "0400" as octal, and whoever copied it from a memory map
/// may have meant hexadecimal.
std::optional<uint16_t> read_address(std::string_view text) {
    unsigned base = 10;
    // Asking for more than two characters ensures a digit position after the prefix. A bare "0x"
    // falls to the next branch and is refused there for its leading zero; a single "0" passes as
    // address 0.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.empty() || (text.size() > 1 && text[0] == '0')) {
        return std::nullopt;
    }
    uint32_t value = 0;
    for (char c : text) {
        int digit = digit_value(c, base);
        if (digit < 0) return std::nullopt;
        value = value * base + static_cast<uint32_t>(digit);
        // Checked at each digit, so the value is at most 65535 before the next multiplication and
        // the 32-bit sum cannot overflow, however long the text is.
        if (value > UINT16_MAX) return std::nullopt;
    }
    return static_cast<uint16_t>(value);
}

/// Adds the warning kinds named in a list separated by commas to `kinds`;
/// false when a name is empty or unknown.
bool add_warning_kinds(WarningSet& kinds, std::string_view names) {
    while (true) {
        const size_t comma = names.find(',');
        // With no comma left, the length is npos and the rest of the text is the last name.
        // "bank,bank-wrap" takes two turns. Kinds named ahead of a bad name have been added by the
        // time false is returned.
        const std::optional<Warning> kind = find_warning(names.substr(0, comma));
        if (!kind) return false;
        kinds.add(*kind);
        if (comma == std::string_view::npos) return true;
        names.remove_prefix(comma + 1);
    }
}

/// Reads "START-END", two addresses with START not above END.
std::optional<AddressRange> read_address_range(std::string_view text) {
    // Addresses have no sign, so the first dash is the separator: "0x400-0x7FF" gives 1024 and
    // 2047. A second dash lands in the end address, where read_address refuses it. Equal ends are
    // accepted.
    const size_t dash = text.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    std::optional<uint16_t> first = read_address(text.substr(0, dash));
    std::optional<uint16_t> last = read_address(text.substr(dash + 1));
    if (!first || !last || *first > *last) return std::nullopt;
    return AddressRange{*first, *last};
}

/// Reads the decimal digits at `position`, advancing past them; the value
/// saturates at 65535. Nothing when no digit is there.
std::optional<uint16_t> read_decimal(std::string_view text, size_t& position) {
    // The position stays put in this case, so the caller goes on with the same character as the
    // next option letter.
    if (position >= text.size() || !ascii::is_digit(text[position])) return std::nullopt;
    uint32_t value = 0;
    for (; position < text.size() && ascii::is_digit(text[position]); ++position) {
        // Limiting at each step keeps the sum within 32 bits: 70000 goes from 7000 to 65535. The
        // loop still passes over all the digits, so none is left to be read as an option letter.
        value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(text[position] - '0'), UINT16_MAX);
    }
    return static_cast<uint16_t>(value);
}

/// Adds the definition of "-D" followed by `text`; false when a value is
/// given that is not wholly a number.
bool add_definition(AssemblerOptions& options, std::string_view text) {
    if (text.empty()) {
        options.definitions.push_back({"DEBUG", 1});
        return true;
    }
    size_t equals = text.find('=');
    std::string_view name = text.substr(0, equals);
    // A text such as "=5" names nothing: no definition is added and the value is not examined, but
    // the option is accepted.
    if (name.empty()) return true;
    if (equals == std::string_view::npos) {
        options.definitions.push_back({std::string(name), 1});
        return true;
    }
    // "MASK=0x10" defines MASK as 16. An equals sign with nothing after it leaves an empty text,
    // which read_long refuses.
    std::optional<int32_t> value = read_long(text.substr(equals + 1));
    if (!value) return false;
    options.definitions.push_back({std::string(name), *value});
    return true;
}

/// Parses one command line; each failure prints and ends the run.
class CommandLineParser {
  public:
    // Keeps references only, so the options and the platform must outlive the parser. The
    // arguments are written straight into the caller's record as they are read.
    CommandLineParser(AssemblerOptions& options, Platform& platform) : options(options), platform(platform) {}

    void parse(const std::vector<std::string>& arguments) {
        if (arguments.empty()) {
            print(banner_line(options) + usage_line());
            throw ExitRequest{exit_status::usage};
        }
        // A question mark asks for help only as the first argument; in a later place it is taken
        // as a source name.
        if (arguments.front() == "?") show_help();
        for (const std::string& argument : arguments) {
            // The two long options of the GNU convention; they succeed.
            if (argument == "--help") {
                print(banner_line(options) + usage_line() + help_text() + long_option_help());
                throw ExitRequest{exit_status::success};
            }
            if (argument == "--version") {
                print(banner_line(options));
                throw ExitRequest{exit_status::success};
            }
            // Must come before the sign test, since minus_group would take the second dash as an
            // option letter. That is what happens to an unrecognised long option: "--foo" ends as
            // the unknown option "--".
            if (long_option(argument)) continue;
            if (!argument.empty() && argument.front() == '-') minus_group(argument);
            else if (!argument.empty() && argument.front() == '+') plus_group(argument);
            else source_argument(argument);
        }
        if (options.sourceName.empty()) {
            print(usage_line());
            throw ExitRequest{exit_status::usage};
        }
        // Done after the loop, so that it works on the outcome of all the arguments, in whatever
        // order they were given.
        settle_options(options, platform, listingLevelOption);
    }

  private:
    AssemblerOptions& options;
    Platform& platform;
    bool listingLevelOption = false;  // "-p", "-l" without a name or "-t" was given

    void print(std::string_view text) { platform.standard_output().write(text); }

    // Ends with the usage status, where "--help" ends with success, and leaves out the long
    // options.
    [[noreturn]] void show_help() {
        print(banner_line(options) + usage_line() + help_text());
        throw ExitRequest{exit_status::usage};
    }

    [[noreturn]] void unknown_option(char sign, char letter) {
        std::string message = banner_line(options) + "Unknown option ";
        message += sign;
        message += letter;
        message += ".\n";
        print(message + usage_line());
        throw ExitRequest{exit_status::usage};
    }

    // The text arrives without its option letter, so the message puts "-D" in front, also when
    // "-d" was typed.
    [[noreturn]] void invalid_definition(std::string_view text) {
        print(banner_line(options) + "Invalid value in option -D" + std::string(text) + ".\n");
        throw ExitRequest{exit_status::usage};
    }

    [[noreturn]] void invalid_long_option(std::string_view argument) {
        print(banner_line(options) + "Invalid value in option " + std::string(argument) + ".\n");
        throw ExitRequest{exit_status::usage};
    }

    /// Takes "--name=value" for the long options that have one; false for any
    /// other argument, which the letter options then read as before.
    bool long_option(std::string_view argument) {
        // Sets the value only on a match, as a view into the argument. The names passed in include
        // the equals sign, so "--deps=" cannot match "--deps-target=" and the order of the tests
        // between them does not matter.
        auto value_of = [&](std::string_view name, std::string_view& value) {
            if (argument.substr(0, name.size()) != name) return false;
            value = argument.substr(name.size());
            return true;
        };
        std::string_view value;
        if (value_of("--error-format=", value)) {
            if (value == "classic") options.errorFormat = ErrorFormat::classic;
            else if (value == "gnu") options.errorFormat = ErrorFormat::gnu;
            else invalid_long_option(argument);
        } else if (value_of("--max-errors=", value)) {
            std::optional<uint32_t> limit = read_count(value);
            // invalid_long_option does not return, so the limit is known to hold a value below.
            // The same pattern guards the other options here.
            if (!limit) invalid_long_option(argument);
            options.errorLimit = *limit;
        } else if (value_of("--max-lines=", value)) {
            std::optional<uint32_t> limit = read_count(value);
            if (!limit) invalid_long_option(argument);
            options.lineLimit = *limit;
        } else if (value_of("--cpu=", value)) {
            const isa::Chip* chip = isa::find_chip(value);
            if (chip == nullptr) invalid_long_option(argument);
            // The name, instruction set and memory size are set together so that they describe the
            // same chip; a later "--cpu" replaces all three.
            options.cpuName = std::string(isa::spelling_of(*chip, value));
            options.instructionSet = chip->instructionSet;
            options.memorySize = chip->addressSpace;
        } else if (value_of("--deps=", value)) {
            if (value.empty()) invalid_long_option(argument);
            options.dependencyName = std::string(value);
        } else if (value_of("--deps-target=", value)) {
            if (value.empty()) invalid_long_option(argument);
            options.dependencyTarget = std::string(value);
        } else if (argument == "--select-banks") {
            // Compared as a whole because it takes no value: "--select-banks=1" is not recognised
            // here and ends as an unknown option.
            options.selectBanks = true;
        } else if (value_of("--binary-range=", value)) {
            options.binaryRange = read_address_range(value);
            // The result is stored before it is tested, which does no harm because a failure ends
            // the run.
            if (!options.binaryRange) invalid_long_option(argument);
        } else if (value_of("--warnings=", value)) {
            if (value != "error") invalid_long_option(argument);
            options.warningsAsErrors = true;
        } else if (value_of("--no-warn=", value)) {
            // Adds to the set, so several "--no-warn" options combine instead of the last one
            // winning.
            if (!add_warning_kinds(options.disabledWarnings, value)) invalid_long_option(argument);
        } else {
            return false;
        }
        return true;
    }

    void source_argument(const std::string& argument) {
        // An empty argument names no file.
        if (argument.empty()) return;
        if (!options.sourceName.empty()) {
            print("Only one input file can be specified.\n");
            throw ExitRequest{exit_status::usage};
        }
        options.sourceName = argument;
    }

    void plus_group(std::string_view group) {
        // The only letter accepted is q, and it changes no option; a lone "+" passes as an empty
        // group.
        for (char letter : group.substr(1)) {
            if (letter == '?') show_help();
            if (letter != 'q') unknown_option('+', letter);
        }
    }

    // Reads the letters of one argument from left to right, with i just past the current letter. A
    // case that takes a number or digit moves i over it and the group goes on; a case that takes
    // text uses all of the rest and returns. So "-gl" sets debug information and raises the
    // listing level, while "-lg" names the listing file "g". A lone "-" does nothing.
    void minus_group(std::string_view group) {
        size_t i = 1;
        while (i < group.size()) {
            char letter = group[i++];
            std::string_view rest = group.substr(i);
            switch (letter) {
                // No break is needed: show_help does not return, so control cannot run on into the
                // next case.
                case '?':
                    show_help();
                case 'c':
                    options.showCycles = true;
                    options.textColumn = static_cast<uint16_t>(options.textColumn + 5u);
                    break;
                case 'D':
                case 'd':
                    if (!add_definition(options, rest)) invalid_definition(rest);
                    return;
                case 'g':
                    options.debugInfo = true;
                    break;
                case 'h':
                    if (std::optional<uint16_t> height = read_decimal(group, i)) {
                        // "-h10" gives 20 and "-h66" gives 66, while "-h0" stays 0.
                        options.pageHeight = *height == 0 ? 0 : std::max(*height, minimumPageHeight);
                    } else {
                        // Not fatal: the page height keeps its value and the rest of the group is
                        // still read.
                        print("Page length missing after -h.\n");
                    }
                    break;
                case 'i':
                    options.ignoreCase = true;
                    break;
                case 'I':
                    append_include_entry(options, rest);
                    return;
                case 'l':
                    // Any text behind the letter makes it a file name, so to raise the level, l
                    // must be the last letter of its group.
                    if (!rest.empty()) {
                        options.listingName = rest;
                        return;
                    }
                    options.pass2ListingLevel = static_cast<int16_t>(options.pass2ListingLevel + 1);
                    listingLevelOption = true;
                    break;
                case 'm':
                    options.listMacros = true;
                    break;
                case 'n':
                    options.disableOptimizations = true;
                    break;
                case 'o':
                    // The name has to be in the same argument. In "-o out" the object name is set
                    // to empty and "out" is read as the source.
                    options.objectName = rest;
                    return;
                case 'p':
                    options.pass1ListingLevel = static_cast<int16_t>(options.pass1ListingLevel + 1);
                    listingLevelOption = true;
                    break;
                case 'q':
                    options.quiet = true;
                    break;
                case 's':
                    options.objectFormat = 1;
                    // At most one digit is taken. A plain s means format 1, "-s2" gives 2, and 0
                    // or 3 to 9 give 0. In "-s12" the 2 is left over and is reported as an unknown
                    // option.
                    if (i < group.size() && ascii::is_digit(group[i])) {
                        uint16_t format = static_cast<uint16_t>(group[i++] - '0');
                        options.objectFormat = format <= 2 ? format : 0;
                    }
                    break;
                case 't':
                    options.symbolTable = true;
                    listingLevelOption = true;
                    break;
                case 'u':
                    options.usageMap = true;
                    break;
                case 'v':
                    options.verbose = true;
                    break;
                case 'w':
                    if (std::optional<uint16_t> width = read_decimal(group, i)) {
                        // "-w40" gives 60. Because read_decimal saturates, a huge number ends at
                        // the maximum width instead of wrapping to a small one.
                        options.pageWidth = std::clamp(*width, minimumPageWidth, maximumPageWidth);
                    } else {
                        options.pageWidth = defaultWideListing;
                    }
                    break;
                case 'x':
                    // Accepted with an optional digit and without effect; the digit is skipped so
                    // that it is not read as an option letter.
                    if (i < group.size() && ascii::is_digit(group[i])) ++i;
                    break;
                case 'z':
                    options.fillByte = 0x00;
                    break;
                default:
                    unknown_option('-', letter);
            }
        }
    }
};

}  // namespace

// Serves as the ordering for std::sort, so it must be a strict order: two equal lines give false
// both ways. The letter is compared as an unsigned byte, which puts capitals first, D (68) before
// c (99). A line shorter than two characters counts as letter 0 and sorts ahead of the others.
bool help_line_before(std::string_view a, std::string_view b) {
    auto letter = [](std::string_view line) { return line.size() > 1 ? static_cast<unsigned char>(line[1]) : 0u; };
    if (letter(a) != letter(b)) return letter(a) < letter(b);
    bool aMinus = !a.empty() && a.front() == '-';
    bool bMinus = !b.empty() && b.front() == '-';
    // Reached only for equal letters. With equal signs too, the text decides: "-l " comes before
    // "-l<name>" because a space is 32 and "<" is 60.
    if (aMinus != bMinus) return aMinus;
    // std::string_view compares as unsigned bytes through char_traits<char>.
    return a < b;
}

HelpTable make_help_table(std::span<const std::string_view> generalLines,
                          std::span<const std::string_view> processorLines,
                          std::span<const std::string_view> formatLines) {
    HelpTable table;
    for (std::span<const std::string_view> lines : {generalLines, processorLines, formatLines}) {
        for (std::string_view line : lines) {
            // Leaves the inner loop only, but once the table is full the later lists stop at their
            // first line as well. The built-in lists fill 18 + 0 + 2 = 20 of the 30 places.
            if (table.count == table.lines.size()) break;
            table.lines[table.count++] = line;
        }
    }
    // Sorts only the filled part. The unused entries are empty views, which would otherwise move
    // to the front and push real lines past the count.
    std::sort(table.lines.begin(), table.lines.begin() + static_cast<std::ptrdiff_t>(table.count), help_line_before);
    return table;
}

const HelpTable& help_table() {
    // Built at the first call and shared afterwards. The table holds views, which stay valid
    // because the built-in lines are string literals.
    static const HelpTable table = make_help_table(generalHelpLines, processorHelpLines, formatHelpLines);
    return table;
}

std::string option_summary(const HelpTable& table) {
    std::string minusLetters;
    std::string plusLetters;
    for (std::string_view line : table.entries()) {
        if (line.size() < 2) continue;
        // A line with any sign other than plus counts as a minus line. Since the entries are
        // sorted, the letters come out in display order, and the built-in table gives
        // "-DIcghilmnopqstuvwz".
        std::string& letters = line.front() == '+' ? plusLetters : minusLetters;
        if (letters.find(line[1]) == std::string::npos) letters += line[1];
    }
    std::string summary = "-" + minusLetters;
    if (!plusLetters.empty()) summary += " +" + plusLetters;
    return summary;
}

std::string banner_line(const AssemblerOptions& options) {
    return options.banner + "  " + std::string(copyrightLine) + "\n\n";
}

std::string usage_line() {
    return "Usage: " + std::string(productName) + " [" + option_summary(help_table()) + "] file\n";
}

std::string help_text() {
    std::string text = "\nOptions:\n";
    for (std::string_view line : help_table().entries()) {
        text += '\t';
        text += line;
        text += ".\n";
    }
    return text;
}

std::string long_option_help() {
    std::string text = "\nLong options:\n";
    for (std::string_view line : longOptionHelpLines) {
        text += '\t';
        text += line;
        text += ".\n";
    }
    return text;
}

AssemblerOptions parse_command_line(const std::vector<std::string>& arguments, Platform& platform) {
    // The parser fills this local record, so when ExitRequest is thrown the caller receives no
    // half-filled options.
    AssemblerOptions options = default_options();
    CommandLineParser(options, platform).parse(arguments);
    return options;
}

}  // namespace tolva
