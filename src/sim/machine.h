#pragma once
// The simulated chip: one of the family's chips running a program image,
// machine cycle by machine cycle, against a board that drives its pins.
//
// This header is the contract between the simulator core (src/sim/) and its
// clients (the program tolva-sim, the tests). Its names and meanings hold;
// the core may add members, the private part is its own.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "isa/chips.h"
#include "isa/decoder.h"

namespace tolva::sim {

class Board;

/// The registers, memories and flags of the chip, as a trace or a dump shows them.
struct Registers {
    uint16_t pc = 0;            ///< 12 bits: A11 and the 11 bits that count
    uint8_t a = 0;
    /// CY (bit 7), AC, F0, BS (bit 4), bit 3 always 1, the stack pointer in bits 0-2.
    uint8_t psw = 0x08;
    bool f1 = false;
    bool memoryBank = false;    ///< the flip-flop `sel mb0`/`sel mb1` set: A11 of jmp and call
    bool inInterrupt = false;   ///< from an interrupt's call to its retr or reti
    uint8_t timer = 0;          ///< T
    bool timerFlag = false;     ///< set by an overflow, read and cleared by jtf
    std::array<uint8_t, 256> ram{};  ///< the chip's data memory; only its first `dataMemory` bytes exist
    /// The output latches of P0 (8021/8022), P1, P2 and the bus.
    uint8_t p0 = 0xFF, p1 = 0xFF, p2 = 0xFF, bus = 0xFF;
    // The UPI chips' data bus buffer.
    uint8_t dbbIn = 0;          ///< what the host wrote last
    uint8_t dbbOut = 0;         ///< what `out dbb,a` wrote last
    uint8_t sts = 0;            ///< the status register as the host reads it: the upper nibble of `mov sts,a`, F1, F0, IBF, OBF
};

/// Why a run stopped.
enum class StopReason : uint8_t {
    reachedUntil,   ///< the program counter reached the `--until` address
    jumpToItself,   ///< a jmp to its own address (`jmp $`)
    cycleLimit,     ///< the cycle limit came first
    unknownOpcode,  ///< a byte that is no instruction of the chip, at `Registers::pc`
};

/// The limits of one run.
struct RunLimits {
    uint64_t cycles = 10'000'000;     ///< machine cycles from reset
    std::optional<uint16_t> until;    ///< stop when the program counter reaches it
};

/// One executed instruction, for a trace: the machine cycle at its start,
/// its address, its decoding, and the registers after it. An interrupt's
/// call, which the chip makes in place of an instruction, has `interrupt`
/// set and no `instruction`.
struct Step {
    uint64_t cycle = 0;
    uint16_t address = 0;
    std::optional<isa::DecodedInstruction> instruction;
    bool interrupt = false;
};

/// What a run did.
struct RunResult {
    StopReason reason = StopReason::cycleLimit;
    uint64_t cycles = 0;        ///< machine cycles from reset to the stop
    uint64_t instructions = 0;  ///< instructions executed (an interrupt's call counts as one)
};

/// Called after every instruction of a traced run.
class StepObserver {
  public:
    virtual ~StepObserver() = default;
    virtual void executed(const Step& step, const Registers& after) = 0;
};

class Machine {
  public:
    /// The chip with `program` (its bytes from address 0; bytes past its end
    /// read 00h... or what the chip's memory holds: the core documents it),
    /// at reset, on `board`. Both must outlive the machine.
    Machine(const isa::Chip& chip, std::span<const uint8_t> program, Board& board);

    /// Runs from the current state until a limit or a stop; `observer`, when
    /// given, sees every instruction (the run without one takes the fast path).
    RunResult run(const RunLimits& limits, StepObserver* observer = nullptr);

    const Registers& registers() const;
    uint64_t cycle() const;
    const isa::Chip& chip() const;
};

}  // namespace tolva::sim
