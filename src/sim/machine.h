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
#include "sim/board.h"
#include "sim/dispatch.h"
#include "sim/program_counter.h"

namespace tolva::sim {

/// The bits of PSW.
namespace psw_bits {
inline constexpr uint8_t carry = 0x80;
inline constexpr uint8_t auxiliaryCarry = 0x40;
inline constexpr uint8_t flag0 = 0x20;
inline constexpr uint8_t bankSelect = 0x10;
inline constexpr uint8_t alwaysOne = 0x08;
inline constexpr uint8_t stackPointer = 0x07;
}  // namespace psw_bits

/// The RAM address of R0 in the register bank that `psw` selects: 0, or 24 for bank 1.
constexpr uint8_t register_bank_start(uint8_t psw) { return (psw & psw_bits::bankSelect) != 0 ? 24 : 0; }

/// The registers, memories and flags of the chip, as a trace or a dump shows them.
struct Registers {
    uint16_t pc = 0;            ///< 12 bits: A11 and the 11 bits that count
    uint8_t a = 0;
    /// CY (bit 7), AC, F0, BS (bit 4), bit 3 always 1, the stack pointer in bits 0-2.
    uint8_t psw = psw_bits::alwaysOne;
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
    /// Machine cycles from reset: the run stops before an instruction that would end past them.
    uint64_t cycles = 10'000'000;
    std::optional<uint16_t> until;    ///< stop when the program counter reaches it
};

/// One executed instruction, for a trace: the machine cycle at its start,
/// its address, its decoding, and the registers after it. An interrupt's
/// call, which the chip makes in place of an instruction, has `interrupt`
/// set and no `instruction`; its address is the one it interrupts (the
/// return address it pushes).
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
    /// read 00h, a nop; the address space is the chip's, a smaller one repeats),
    /// at reset, on `board`. Both must outlive the machine.
    Machine(const isa::Chip& chip, std::span<const uint8_t> program, Board& board);

    /// Runs from the current state until a limit or a stop; `observer`, when
    /// given, sees every instruction (the run without one takes the fast path).
    RunResult run(const RunLimits& limits, StepObserver* observer = nullptr);

    const Registers& registers() const;
    uint64_t cycle() const;
    const isa::Chip& chip() const;

    // Between runs, for a test that sets up the chip and plays its host.

    /// Takes the program counter, A, PSW (and with it the register bank), F1,
    /// the RAM and T from `wanted`; the rest of the chip stays as it is.
    void load_registers(const Registers& wanted);
    /// The UPI host writes data or a command, or reads the output buffer, in
    /// the current machine cycle; returns what the output buffer held.
    uint8_t host_access_now(BoardDescription::HostAccess::Kind kind, uint8_t value);
    /// The board's drives changed from the current cycle on: look at T1 again.
    void board_changed();

  private:
    enum class TimerMode : uint8_t { stopped, timer, counter };

    // machine.cpp: the run, one careful step at a time, and what comes due between instructions.
    void step_carefully();
    void execute_one(const DispatchEntry& entry);
    Step step_before(uint8_t opcode) const;
    void idle_until_something_happens();
    void process_due_events();
    uint64_t next_event() const;
    void schedule();
    void reschedule() { nextEvent_ = 0; }
    void stop(StopReason reason);
    void mark_until(std::optional<uint16_t> address);
    void publish_registers();

    // interpreter.cpp: the fast path and the opcode switch.
    void run_fast();
    /// The last machine cycle of the instruction now running, in which it samples its inputs.
    uint64_t last_cycle(const DispatchEntry& entry) const { return cycle_ + entry.cycles - 1; }
    uint8_t& reg(uint8_t number) { return regs_.ram[bankBase_ + number]; }
    uint8_t& indirect(uint8_t number) { return regs_.ram[reg(number) & ramMask_]; }
    void add(uint8_t value, bool withCarry);
    void decimal_adjust();
    /// A conditional jump at `address`: to its second byte, in the page that byte is in.
    void branch(bool taken, uint16_t address) {
        const uint16_t second = address_after(address);
        if (taken) regs_.pc = in_page_of(second, code_[second]);
    }
    uint8_t byte_after(uint16_t address) const { return code_[address_after(address)]; }
    void jump(uint16_t address11);
    void push_return(uint16_t returnAddress);
    void return_from_call(bool restoresStatus);
    void select_bank(bool bank1);

    // timer.cpp: the timer, its prescaler and the event counter.
    void start_timer();
    void start_counter();
    void stop_timer_and_counter();
    void sync_timer();
    void write_timer(uint8_t value);
    void count_overflow();
    void count_t1_edges_to(uint64_t cycle);
    void schedule_timer_overflow();

    // interrupts.cpp: requests, the interrupt's call, the INT pin.
    bool has_interrupt_pin() const;
    bool watches_interrupt_pin() const;
    bool interrupt_due() const;
    void take_interrupt();
    void sample_interrupt_pin(uint64_t cycle);
    void enable_external(bool on);
    void enable_timer_interrupt(bool on);

    // ports.cpp: P0, P1, P2, the bus, the expander, external data memory, the A/D converter.
    void write_port(Port port, uint8_t level, uint64_t cycle);
    uint8_t read_port(Port port, uint64_t cycle);
    uint8_t p2_output() const;
    void port_written(uint64_t cycle);
    void expander_transfer(uint8_t operation, uint8_t portNumber);

    // data_bus_buffer.cpp: the UPI's data bus buffer, its status and its flags on P2.
    void host_access(const BoardDescription::HostAccess& access);
    void read_data_bus_buffer();
    void write_data_bus_buffer();
    void enable_flags();
    void enable_dma();
    uint8_t status_register() const;

    const isa::Chip& chip_;
    Board& board_;
    /// The chip's dispatch table, and after it the entry of the run's `until` address.
    std::array<DispatchEntry, 257> table_;
    static constexpr uint16_t untilEntry = 256;
    /// The program memory over the 12-bit address space; a chip with less repeats its own.
    std::array<uint8_t, 4096> code_{};
    /// Per address, the entry of table_ the fast path dispatches: the opcode,
    /// or `untilEntry` at the run's `until` address, so that the fast path
    /// needs no test of its own for it.
    std::array<uint16_t, 4096> dispatchIndex_{};
    uint8_t ramMask_;
    uint8_t bankBase_ = 0;  ///< RAM address of R0: 0, or 24 for bank 1
    Registers regs_;
    uint64_t cycle_ = 0;
    uint64_t instructions_ = 0;

    // The run in progress.
    uint64_t nextEvent_ = 0;  ///< the fast path runs instructions that end by this cycle
    uint64_t limit_ = 0;
    uint32_t until_ = noAddress;
    std::optional<StopReason> stopReason_;
    StepObserver* observer_ = nullptr;
    static constexpr uint32_t noAddress = 0xFFFFFFFF;

    // Timer and counter.
    TimerMode timerMode_ = TimerMode::stopped;
    uint64_t prescalerStart_ = 0;   ///< the cycle the prescaler last counted from 0
    uint64_t timerOverflow_ = 0;    ///< the cycle of the timer's next overflow
    bool t1Level_ = true;           ///< T1 as the counter last saw it
    uint64_t t1SteadyUntil_ = 0;    ///< when the counter must look at T1 again

    // Interrupts.
    bool externalEnabled_ = false;
    bool timerInterruptEnabled_ = false;
    bool externalRequest_ = false;  ///< INT low in the last cycle sampled, or a host write (UPI)
    bool timerRequest_ = false;
    bool idle_ = false;

    // Other pins and modes.
    bool t0ClockOutput_ = false;
    uint8_t analogInput_ = 0;
    bool inputBufferFull_ = false;
    bool outputBufferFull_ = false;
    uint8_t statusHigh_ = 0;
    bool flagsOnP2_ = false;
    bool dmaOnP2_ = false;
    bool dmaRequest_ = false;
    size_t nextHostAccess_ = 0;
};

}  // namespace tolva::sim
