#pragma once
// The command line of tolva-dis:
//   tolva-dis [--cpu=NAME] [--symbols=FILE.dbg] [--entry=ADDR,...] [-o FILE] IMAGE

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolva {

struct DisassemblerCommand {
    std::string cpu = "8048";
    std::string imageName;
    std::string symbolsName;  ///< empty: no debug file
    std::string outputName;   ///< empty: standard output
    std::vector<uint32_t> entries{0x000, 0x003, 0x007};
    bool showsHelp = false;
    bool showsVersion = false;
};

/// The command, or nothing with `error` set for an unknown option, a bad
/// address, or an image that is missing or named twice.
std::optional<DisassemblerCommand> parse_disassembler_command(const std::vector<std::string>& arguments,
                                                              std::string& error);

/// An address as --entry takes it: decimal, 0x and hexadecimal digits, or
/// hexadecimal digits and h; nothing for another text or a value past 0ffffh.
std::optional<uint32_t> parse_address(const std::string& text);

/// The text that --help prints.
std::string disassembler_help();

}  // namespace tolva
