/*
 * Carries out one run from arguments to exit status. The command is parsed, the chip found, and
 * the image and optional debug file read before anything is disassembled; each failure writes a
 * message to the error stream and returns at once. A file that cannot be read or written gives a
 * different status from one whose content is not understood.
 */
#include "disassembler/run_disassembler.h"

#include <fstream>
#include <ostream>

#include "disassembler/command_line.h"
#include "disassembler/disassembler.h"
#include "exit_status.h"
#include "images/debug_names.h"
#include "images/file_contents.h"
#include "product.h"

namespace tolva {

namespace {

constexpr int contentError = 3;  // an image or debug file that cannot be read as one

// Closing before the test flushes the buffer, so a write that fails only at that point, such as on
// a full disk, is reported too. A failed open also ends in false.
bool write_file(const std::string& name, const std::string& content) {
    std::ofstream stream(name, std::ios::binary);
    stream << content;
    stream.close();
    return static_cast<bool>(stream);
}

std::string banner() {
    return std::string(productName) + " Disassembler for i8048/49/50" + std::string(bannerVersion) + "  " +
           std::string(copyrightLine) + "\n";
}

}  // namespace

int run_disassembler(const std::vector<std::string>& arguments, std::ostream& standardOutput,
                     std::ostream& standardError) {
    std::string error;
    const auto command = parse_disassembler_command(arguments, error);
    if (!command) {
        standardError << "tolva-dis: " << error << "\n" << disassembler_help();
        return exit_status::usage;
    }
    // Answered before the chip and files are looked at, so `--help` succeeds even with an unknown
    // chip name. With both options the banner appears once.
    if (command->showsHelp || command->showsVersion) {
        standardOutput << banner();
        if (command->showsHelp) standardOutput << "\n" << disassembler_help();
        return 0;
    }
    const isa::Chip* chip = isa::find_chip(command->cpu);
    if (chip == nullptr) {
        standardError << "tolva-dis: no chip is named " << command->cpu << "\n";
        return exit_status::usage;
    }
    std::string content;
    if (!read_file_contents(command->imageName, content)) {
        standardError << "tolva-dis: cannot read " << command->imageName << "\n";
        return exit_status::fileError;
    }
    Image image;
    if (!read_image(content, image_format(command->imageName, content), image, error)) {
        standardError << "tolva-dis: " << command->imageName << ": " << error << "\n";
        return contentError;
    }
    // The input refers to `image` and the chip rather than copying them, and its image name is a
    // view into `command`, so these must outlive the call to disassemble. The debug names start
    // empty and are filled below if a debug file is named.
    DisassemblyInput input{image, *chip, command->entries, {}, command->imageName};
    if (!command->symbolsName.empty()) {
        std::string symbols;
        if (!read_file_contents(command->symbolsName, symbols)) {
            standardError << "tolva-dis: cannot read " << command->symbolsName << "\n";
            return exit_status::fileError;
        }
        if (!read_debug_names(symbols, input.debugNames, error)) {
            standardError << "tolva-dis: " << command->symbolsName << ": " << error << "\n";
            return contentError;
        }
    }
    const std::string source = disassemble(input);
    if (command->outputName.empty()) {
        standardOutput << source;
        return standardOutput ? 0 : exit_status::fileError;
    }
    // The output file is opened only now, so a run that fails on its inputs leaves an existing
    // file as it was.
    if (!write_file(command->outputName, source)) {
        standardError << "tolva-dis: cannot write " << command->outputName << "\n";
        return exit_status::fileError;
    }
    return 0;
}

}  // namespace tolva
