#pragma once
// The coverage of the source lines over every run of a tolva-sim command,
// and its lcov tracefile (the format genhtml and coverage services read):
//   TN:
//   SF:/path/prog.a48
//   DA:LINE,RUNS              one per line that made instruction bytes
//   BRDA:LINE,BLOCK,0,JUMPED  per conditional jump: went to its target
//   BRDA:LINE,BLOCK,1,FELL    ... and went on to the next instruction
//   LF:N  LH:N  BRF:N  BRH:N  the lines and branches found and hit
//   end_of_record
// A line's count is the most runs of any of its instructions (a macro call's
// line holds all of its expansion); BLOCK numbers a line's conditional jumps
// from 0 in the order assembled; a jump that never ran has `-` for both.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "isa/chips.h"
#include "run_reports/coverage_counter.h"
#include "simulator/program_loader.h"

namespace tolva {

class SourceCoverage {
  public:
    /// Adds what `counts` saw of a program for `chip` through its line map;
    /// the counts of a line that several programs share add up.
    void add(const isa::Chip& chip, const LoadedProgram& program, const CoverageCounter& counts);

    /// The tracefile, a record per source file in the order of their names.
    void write_lcov(std::ostream& out) const;

  private:
    struct BranchCounts {
        uint64_t runs = 0;
        uint64_t jumped = 0;
    };
    struct LineCounts {
        uint64_t runs = 0;
        std::vector<BranchCounts> branches;
    };
    using FileCounts = std::map<uint32_t, LineCounts>;

    static void write_record(std::ostream& out, const std::string& file, const FileCounts& lines);

    std::map<std::string, FileCounts> files_;  ///< by absolute file name
};

}  // namespace tolva
