#pragma once
// The trace of a run: a line per executed instruction, its fields separated
// by spaces: the machine cycle at its start (decimal), its address (three
// hexadecimal digits), its bytes, its text as tolva-dis writes it, then the
// registers after it:
//   12 004 2305 mov a,#05h A=05 PSW=08 R0=00 R1=00 ... R7=00 T=00 P1=FF P2=FF
// with DBB= (the output buffer) and STS= after them on the UPI chips.

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>

#include "sim/machine.h"
#include "simulator/program_loader.h"

namespace tolva {

class TraceWriter final : public sim::StepObserver {
  public:
    TraceWriter(std::ostream& out, const isa::Chip& chip, std::span<const uint8_t> memory, const ProgramNames& names);

    void executed(const sim::Step& step, const sim::Registers& after) override;

  private:
    void append_bytes(uint16_t address, uint8_t length);
    void append_text(const sim::Step& step, const sim::Registers& after);
    void append_registers(const sim::Registers& after);

    std::ostream& out;
    std::span<const uint8_t> memory;
    const ProgramNames& names;
    bool showsDataBus;
    std::string line;  // reused from line to line
};

}  // namespace tolva
