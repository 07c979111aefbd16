/*
 * Turns a finished disassembly plan into one string of assembler text. The heading comes first,
 * then the equates, then the planned lines, each built as a statement with a blank label field,
 * given its label if it has one, and closed with its address and bytes. The helpers append to a
 * shared output string, so their order matters: a label is placed before its line is finished,
 * because a long label goes to the output ahead of that line.
 */
#include "disassembler/source_writer.h"

#include <cstdio>

#include "isa/decoder.h"

namespace tolva {

namespace {

constexpr size_t operationColumn = 8;
constexpr size_t operandColumn = 16;
constexpr size_t commentColumn = 40;

// Adds one space even when the text already reaches the column, so that two fields never run
// together.
void pad_to(std::string& line, size_t column) {
    line.append(line.size() < column ? column - line.size() : 1, ' ');
}

/// Puts the label in the line's label field, or on a line of its own when
/// it leaves no room before the operation.
void place_label(std::string& out, std::string& line, const std::string& label) {
    const std::string field = label + ":";
    // The colon counts, and one blank must remain: a label of six characters gives a field of 7
    // and fits, one of seven goes on its own line.
    if (field.size() < operationColumn) {
        line.replace(0, field.size(), field);
    } else {
        out += field + "\n";
    }
}

void finish_line(std::string& out, std::string& line, const Image& image, const PlannedLine& planned) {
    pad_to(line, commentColumn);
    char address[8];
    std::snprintf(address, sizeof address, "%04x:", static_cast<unsigned>(planned.address));
    line += "; ";
    line += address;
    for (uint32_t i = 0; i < planned.length; ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, " %02x", static_cast<unsigned>(image.bytes[planned.address + i]));
        line += byte;
    }
    out += line + "\n";
}

std::string statement(std::string_view operation, std::string_view operands) {
    std::string text(operationColumn, ' ');
    text += operation;
    if (!operands.empty()) {
        pad_to(text, operandColumn);
        text += operands;
    }
    return text;
}

std::string data_operands(const Image& image, const PlannedLine& planned) {
    std::string operands;
    for (uint32_t i = 0; i < planned.length; ++i) {
        if (i > 0) operands += ',';
        operands += isa::hex_byte(image.bytes[planned.address + i]);
    }
    return operands;
}

std::string instruction_statement(const isa::DecodedInstruction& instruction, const Disassembly& plan) {
    std::string targetName;
    if (instruction.target) {
        const auto label = plan.labels.find(*instruction.target);
        // A target without a label is expected among the equates; at() has no fallback for an
        // address found in neither table.
        targetName = label != plan.labels.end() ? label->second : plan.equates.at(*instruction.target);
    }
    return statement(isa::mnemonic_text(*instruction.row, instruction.operands),
                     isa::operand_text(*instruction.row, instruction.operands, targetName));
}

void write_heading(std::string& out, const SourceHeading& heading) {
    out += "; Disassembled by tolva-dis from ";
    out += heading.imageName;
    out += " for the ";
    out += heading.chipName;
    out += ".\n";
    out += "; Assemble it back with `tolva --no-warn=bank,bank-wrap FILE` (-s2 for Intel hex,\n"
           "; -s1 for S-records); the cpu line selects the chip. Leave out --select-banks,\n"
           "; which adds bytes; -n, opt and noopt change nothing.\n";
    if (heading.needsFullMemory) out += statement("memsize", "16") + "\n";
    out += statement("cpu", heading.chipName) + "\n";
}

}  // namespace

std::string write_source(const Image& image, const Disassembly& plan, const SourceHeading& heading) {
    std::string out;
    write_heading(out, heading);
    for (const auto& [address, name] : plan.equates) {
        std::string line = name;
        pad_to(line, operationColumn);
        // The subtraction allows for the three letters of "equ": 16 - 8 - 3 leaves 5 spaces, so
        // the value starts at column 16 when the name is shorter than 8.
        out += line + "equ" + std::string(operandColumn - operationColumn - 3, ' ') + isa::hex_address(address) + "\n";
    }
    uint32_t next = imageAddressSpace;  // no address: the first line needs its org
    for (const PlannedLine& planned : plan.lines) {
        // A line at 0x0010 with 2 bytes makes the next expected address 0x0012; if the following
        // line is at 0x0020, it gets an org.
        if (planned.address != next) out += statement("org", isa::hex_address(planned.address)) + "\n";
        next = planned.address + planned.length;
        std::string line = planned.instruction ? instruction_statement(*planned.instruction, plan)
                                               : statement("db", data_operands(image, planned));
        if (const auto label = plan.labels.find(planned.address); label != plan.labels.end()) {
            place_label(out, line, label->second);
        }
        finish_line(out, line, image, planned);
    }
    return out;
}

}  // namespace tolva
