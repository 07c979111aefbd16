/*
 * Turns the arguments of tolva-dis into a DisassemblerCommand, or into an error text and no
 * command. Arguments are taken from left to right: a repeated option replaces its earlier value,
 * while a second image is refused. Addresses pass from parse_entries through parse_address, which
 * picks the radix, to parse_digits, which checks digits and range. Chip and file names are stored
 * as given, for the caller to look up.
 */
#include "disassembler/command_line.h"

#include <cctype>

namespace tolva {

namespace {

// At most six digits are taken, leading zeros included, so the value stays within 0xffffff and
// cannot overflow before the check against 0xffff. "0000012" is refused for its length alone.
std::optional<uint32_t> parse_digits(const std::string& digits, int radix) {
    if (digits.empty() || digits.size() > 6) return std::nullopt;
    uint32_t value = 0;
    for (const char c : digits) {
        // A character that is no hexadecimal digit counts as 99, above both radixes, so the one
        // test below refuses it as well as an "a" in a decimal number.
        const int digit = std::isdigit(static_cast<unsigned char>(c))
                              ? c - '0'
                              : (std::isxdigit(static_cast<unsigned char>(c)) ? std::tolower(c) - 'a' + 10 : 99);
        if (digit >= radix) return std::nullopt;
        value = value * static_cast<uint32_t>(radix) + static_cast<uint32_t>(digit);
    }
    return value <= 0xffff ? std::optional<uint32_t>(value) : std::nullopt;
}

// Replaces the entries, defaults included, with those of the list. An empty item fails, so "0,,7"
// and "0," are both refused; the entries read before a bad item stay in the vector.
bool parse_entries(const std::string& list, std::vector<uint32_t>& entries) {
    entries.clear();
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        // For the last item `comma` is npos, and the huge count that results makes substr run to
        // the end of the text.
        const auto address = parse_address(list.substr(start, comma - start));
        if (!address) return false;
        entries.push_back(*address);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

bool starts_with(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::optional<uint32_t> parse_address(const std::string& text) {
    // The prefix is tested before the suffix, so "0x10h" fails on its "h". "10h" gives 16, "10"
    // gives 10, and "1f" fails because nothing marks it as hexadecimal.
    if (starts_with(text, "0x") || starts_with(text, "0X")) return parse_digits(text.substr(2), 16);
    if (!text.empty() && (text.back() == 'h' || text.back() == 'H')) {
        return parse_digits(text.substr(0, text.size() - 1), 16);
    }
    return parse_digits(text, 10);
}

std::optional<DisassemblerCommand> parse_disassembler_command(const std::vector<std::string>& arguments,
                                                              std::string& error) {
    DisassemblerCommand command;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help") {
            command.showsHelp = true;
        } else if (argument == "--version") {
            command.showsVersion = true;
        } else if (starts_with(argument, "--cpu=")) {
            command.cpu = argument.substr(6);
        } else if (starts_with(argument, "--symbols=")) {
            command.symbolsName = argument.substr(10);
        } else if (starts_with(argument, "--entry=")) {
            if (!parse_entries(argument.substr(8), command.entries)) {
                error = "bad address in " + argument;
                return std::nullopt;
            }
        } else if (argument == "-o" && i + 1 < arguments.size()) {
            // The next argument is consumed as the file name even if it begins with a dash. A
            // final "-o" with nothing after it ends up as an unknown option.
            command.outputName = arguments[++i];
        } else if (starts_with(argument, "-o") && argument.size() > 2) {
            command.outputName = argument.substr(2);
        } else if (starts_with(argument, "-") && argument != "-") {
            error = "unknown option " + argument;
            return std::nullopt;
        } else if (!command.imageName.empty()) {
            error = "more than one image: " + argument;
            return std::nullopt;
        } else {
            command.imageName = argument;
        }
    }
    // Help and version need no image, but an unknown option beside them still fails in the loop
    // above.
    if (command.imageName.empty() && !command.showsHelp && !command.showsVersion) {
        error = "no image named";
        return std::nullopt;
    }
    return command;
}

std::string disassembler_help() {
    return "Usage: tolva-dis [--cpu=NAME] [--symbols=FILE.dbg] [--entry=ADDR,...] [-o FILE] IMAGE\n"
           "\n"
           "Writes Tolva source that assembles back to the image: a binary, Intel-hex or\n"
           "S-record file.\n"
           "\n"
           "Options:\n"
           "\t--cpu=NAME         : The chip, such as 8048 (the default), 8042, 8022 or 80C49.\n"
           "\t--symbols=FILE     : Name the labels after the code labels of a debug file (tolva -g).\n"
           "\t--entry=ADDR,...   : Follow the program from these addresses (default 0,3,7).\n"
           "\t-o FILE            : Write the source to FILE instead of standard output.\n"
           "\t--help             : Show this help.\n"
           "\t--version          : Show the banner line.\n";
}

}  // namespace tolva
