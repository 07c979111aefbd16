/*
 * Maps execution counts by address back to source lines and writes them as an lcov tracefile.
 * add() first gathers one program's counts per line, then merges them into the totals kept by file
 * and line, so it can be called for several programs before write_lcov(). Conditional jumps are
 * recognised by decoding the program's memory again, and are matched between programs by their
 * position within the line.
 */
#include "run_reports/source_coverage.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <utility>

#include "isa/decoder.h"

namespace tolva {

namespace {

/// The file as the tracefile names it: absolute, so that genhtml finds it from any folder.
std::string absolute_name(const std::string& file) {
    // The error_code form does not throw on a filesystem error; the name then stays as given.
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(file, error);
    return error ? file : path.lexically_normal().string();
}

/// Whether the instruction at the address is a conditional jump (djnz among them).
bool is_conditional_jump(const isa::Chip& chip, const std::vector<uint8_t>& memory, uint16_t address) {
    if (address >= memory.size()) return false;
    // An instruction at the last byte of memory gets 0 as its second byte rather than a read past
    // the end.
    const uint8_t bytes[2] = {memory[address], address + 1U < memory.size() ? memory[address + 1U] : uint8_t{0}};
    const auto decoded = isa::decode(chip, address, bytes);
    return decoded && decoded->flow == isa::ControlFlow::branches;
}

}  // namespace

// The instructions of a line come in the order assembled; within one program
// a line's count is its busiest instruction's, its jumps are numbered in order.
void SourceCoverage::add(const isa::Chip& chip, const LoadedProgram& program, const CoverageCounter& counts) {
    // Kept apart from files_ because counts combine differently: the maximum within a program, the
    // sum across programs. A line whose instructions ran 3 and 5 times counts 5; another program
    // that ran it twice makes it 7.
    std::map<std::pair<std::string, uint32_t>, LineCounts> programLines;
    for (const InstructionLine& instruction : program.instructionLines) {
        LineCounts& line = programLines[{instruction.file, instruction.line}];
        const uint64_t runs = counts.runs_at(instruction.address);
        line.runs = std::max(line.runs, runs);
        if (is_conditional_jump(chip, program.memory, instruction.address)) {
            // Jumps that never ran are added too, so that a jump's index does not depend on what
            // was executed.
            line.branches.push_back(BranchCounts{runs, counts.jumps_at(instruction.address)});
        }
    }
    for (const auto& [place, line] : programLines) {
        LineCounts& total = files_[absolute_name(place.first)][place.second];
        total.runs += line.runs;
        // Only ever grows: a program that assembles fewer jumps on this line leaves the further
        // ones as they are.
        if (total.branches.size() < line.branches.size()) total.branches.resize(line.branches.size());
        for (size_t block = 0; block < line.branches.size(); ++block) {
            total.branches[block].runs += line.branches[block].runs;
            total.branches[block].jumped += line.branches[block].jumped;
        }
    }
}

void SourceCoverage::write_lcov(std::ostream& out) const {
    for (const auto& [file, lines] : files_) write_record(out, file, lines);
}

void SourceCoverage::write_record(std::ostream& out, const std::string& file, const FileCounts& lines) {
    out << "TN:\nSF:" << file << "\n";
    size_t linesHit = 0;
    for (const auto& [line, counts] : lines) {
        out << "DA:" << line << "," << counts.runs << "\n";
        if (counts.runs > 0) ++linesHit;
    }
    size_t branchesFound = 0;
    size_t branchesHit = 0;
    for (const auto& [line, counts] : lines) {
        for (size_t block = 0; block < counts.branches.size(); ++block) {
            const BranchCounts& branch = counts.branches[block];
            // Relies on jumped never exceeding runs; the subtraction is unsigned.
            const uint64_t fell = branch.runs - branch.jumped;
            // A dash means the jump never ran, 0 that it ran but never went this way: 5 runs with
            // 5 jumps print 5 and 0, and count as one branch hit of two.
            const auto shown = [&](uint64_t count) { return branch.runs == 0 ? std::string("-") : std::to_string(count); };
            out << "BRDA:" << line << "," << block << ",0," << shown(branch.jumped) << "\n";
            out << "BRDA:" << line << "," << block << ",1," << shown(fell) << "\n";
            branchesFound += 2;
            branchesHit += (branch.jumped > 0 ? 1 : 0) + (fell > 0 ? 1 : 0);
        }
    }
    out << "LF:" << lines.size() << "\nLH:" << linesHit << "\n";
    out << "BRF:" << branchesFound << "\nBRH:" << branchesHit << "\nend_of_record\n";
}

}  // namespace tolva
