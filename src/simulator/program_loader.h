#pragma once
// The program that tolva-sim runs: a source assembled in memory, or an image
// read from its file, with the names of its addresses from the assembler's
// symbols or a debug file.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "isa/chips.h"
#include "simulator/command_line.h"

namespace tolva {

/// The names of a program's addresses: the code labels by address for the
/// trace, and every name with its value for --until.
class ProgramNames {
  public:
    /// Adds a code label; the first name of an address is the one a trace shows.
    void add_label(const std::string& name, uint16_t address);
    /// Adds a name that --until may give (a label or another symbol).
    void add_name(const std::string& name, uint16_t value);

    /// The label at the address, or null.
    const std::string* label_at(uint16_t address) const;
    /// The value of the name as written, or failing that in any letter case.
    std::optional<uint16_t> value_of(const std::string& name) const;

  private:
    std::map<uint16_t, std::string> labels;
    std::map<std::string, uint16_t> values;
};

struct LoadedProgram {
    /// The program memory from address 0.
    std::vector<uint8_t> memory;
    ProgramNames names;
    /// The chip a source named (its last `cpu` statement, or the --cpu given to the assembler);
    /// empty for an image or a source that names none.
    std::string chipName;
};

/// Loads the command's program for the chip; messages go to `standardError`.
/// Returns 0, or the exit status: 2 for a file that cannot be read (or read
/// as an image or debug file), 3 for a source with assembly errors, 1 for
/// assembler options that the assembler refuses.
int load_program(const SimulatorCommand& command, const isa::Chip& chip, LoadedProgram& program,
                 std::ostream& standardOutput, std::ostream& standardError);

/// The chip to run on: the one --cpu names, else the one the source named, else the 8048.
const isa::Chip& chip_to_run(const SimulatorCommand& command, const LoadedProgram& program);

/// Cuts the program memory to what the chip addresses.
void fit_to_chip(LoadedProgram& program, const isa::Chip& chip);

}  // namespace tolva
