#pragma once
// The values of a test file's operands: numbers as written, names from the
// program's symbols (as written, or failing that in any letter case).

#include <cstdint>
#include <optional>

#include "firmware_tests/test_file.h"
#include "simulator/program_loader.h"

namespace tolva::firmware_tests {

class OperandValues {
  public:
    explicit OperandValues(const ProgramNames& names) : names_(names) {}

    /// The operand's value; nothing for a name the program does not have.
    std::optional<uint64_t> find(const Operand& operand) const {
        if (operand.name.empty()) return operand.number;
        return names_.value_of(operand.name);
    }
    /// The value of an operand that find() has already answered.
    uint64_t of(const Operand& operand) const { return find(operand).value_or(0); }

  private:
    const ProgramNames& names_;
};

}  // namespace tolva::firmware_tests
