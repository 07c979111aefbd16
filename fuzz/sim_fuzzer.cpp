// Fuzz target: a random program image on a chip and a board, run for a
// bounded number of machine cycles. Besides "no crash, no undefined
// behaviour", every input checks:
// the run traced twice gives the same steps and registers, step by step;
// the run without an observer (the fast path) ends in the same state, at the
// same cycle, after as many instructions; and no run passes its cycle limit.
//
// Input layout: byte 0 picks the chip (of the chips table, modulo its
// size); byte 1 the board: bit 0 an expander, bit 1 256 bytes of external
// memory, bit 2 T0 and T1 wired to P1.0 and P1.1, bit 3 INT pulsed low 3
// cycles in every 53, bit 4 a host writing and reading a UPI's data bus
// buffer, bit 5 P1 and P2 tied; the rest is the image from address 0.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "isa/chips.h"
#include "sim/board.h"
#include "sim/machine.h"

namespace {

using namespace tolva::sim;

constexpr uint64_t cycleLimit = 2'000;

[[noreturn]] void fail(const char* property) {
    std::fprintf(stderr, "property failed: %s\n", property);
    std::abort();
}

BoardDescription board_of(uint8_t switches) {
    BoardDescription board;
    board.expander = switches & 0x01;
    if (switches & 0x02) board.externalMemory = 256;
    if (switches & 0x04) board.wires = {{Pin::t0, Port::p1, 0}, {Pin::t1, Port::p1, 1}};
    if (switches & 0x08) board.pulses = {{Pin::interrupt, true, 3, 53, 49}};
    if (switches & 0x10) {
        using Kind = BoardDescription::HostAccess::Kind;
        board.hostAccesses = {{100, Kind::data, 0x12}, {300, Kind::command, 0x34}, {500, Kind::read, 0}};
    }
    if (switches & 0x20) board.ties = {{Net{false, Port::p1, Pin::t0}, Net{false, Port::p2, Pin::t0}}};
    board.analog = {0x69, 0x96};
    return board;
}

/// The steps of a run, each with the registers after it, folded into one
/// number (FNV-1a) and counted.
class TraceRecorder final : public StepObserver {
  public:
    explicit TraceRecorder(size_t dataMemory) : dataMemory_(dataMemory) {}

    void executed(const Step& step, const Registers& after) override {
        ++steps;
        for (const uint64_t value : {step.cycle, uint64_t{step.address}, uint64_t{step.interrupt}, uint64_t{after.pc},
                                     uint64_t{after.a}, uint64_t{after.psw}, uint64_t{after.timer}, uint64_t{after.p1},
                                     uint64_t{after.p2}, uint64_t{after.bus}, uint64_t{after.sts}, uint64_t{after.f1}}) {
            fold(value);
        }
        for (size_t address = 0; address < dataMemory_; ++address) fold(after.ram[address]);
    }
    uint64_t hash = 14695981039346656037ULL;
    uint64_t steps = 0;

  private:
    void fold(uint64_t value) { hash = (hash ^ value) * 1099511628211ULL; }
    size_t dataMemory_;
};

struct Outcome {
    RunResult result;
    Registers registers;
};

Outcome run_once(const tolva::isa::Chip& chip, std::span<const uint8_t> image, uint8_t switches,
                 StepObserver* observer) {
    Board board(board_of(switches));
    Machine machine(chip, image, board);
    const RunResult result = machine.run(RunLimits{cycleLimit, std::nullopt}, observer);
    if (result.cycles > cycleLimit) fail("the run stays within its cycle limit");
    return Outcome{result, machine.registers()};
}

bool same_state(const Outcome& left, const Outcome& right) {
    const Registers& a = left.registers;
    const Registers& b = right.registers;
    return left.result.cycles == right.result.cycles && left.result.instructions == right.result.instructions &&
           left.result.reason == right.result.reason && a.pc == b.pc && a.a == b.a && a.psw == b.psw &&
           a.timer == b.timer && a.ram == b.ram && a.p1 == b.p1 && a.p2 == b.p2 && a.bus == b.bus && a.sts == b.sts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const auto chips = tolva::isa::chips();
    const tolva::isa::Chip& chip = chips[data[0] % chips.size()];
    const std::span<const uint8_t> image(data + 2, size - 2);

    TraceRecorder first(chip.dataMemory);
    TraceRecorder second(chip.dataMemory);
    const Outcome traced = run_once(chip, image, data[1], &first);
    run_once(chip, image, data[1], &second);
    if (first.hash != second.hash || first.steps != second.steps) fail("a traced run gives the same trace twice");
    if (first.steps != traced.result.instructions) fail("the observer sees every instruction");
    const Outcome fast = run_once(chip, image, data[1], nullptr);
    if (!same_state(traced, fast)) fail("the fast path ends as the traced run");
    return 0;
}
