/*
 * Turns a board's recorded level changes into a value-change dump. write_vcd folds the changes of
 * cycle 0 into the starting levels, then takes the rest in a single pass, so they must come
 * ordered by cycle. Levels that do not differ are dropped, and a time stamp is written only when
 * the time moves on.
 */
#include "simulator/vcd_writer.h"

#include <ostream>
#include <string>

#include "isa/instruction_table.h"
#include "product.h"

namespace tolva {

namespace {

constexpr uint64_t nanosecondsPerSecond = 1'000'000'000;

struct SignalDefinition {
    const char* name;
    int width;
    char identifier;  // the dump's short code of the signal
};

// In the order of LevelChange::Signal.
constexpr SignalDefinition signals[] = {
    {"P1", 8, '!'}, {"P2", 8, '"'}, {"BUS", 8, '#'}, {"T0", 1, '$'}, {"T1", 1, '%'}, {"INT", 1, '&'}, {"PROG", 1, '\''},
};
// Levels are matched to this table by position, so a signal added to only one of the two stops the
// build.
static_assert(std::size(signals) == std::tuple_size_v<SignalLevels>);

void write_header(std::ostream& out) {
    out << "$version " << productName << " simulator" << bannerVersion.substr(0, bannerVersion.size() - 1)
        << " $end\n"
        << "$timescale 1 ns $end\n"
        << "$scope module mcs48 $end\n";
    for (const auto& signal : signals) {
        out << "$var wire " << signal.width << ' ' << signal.identifier << ' ' << signal.name;
        if (signal.width > 1) out << " [" << signal.width - 1 << ":0]";
        out << " $end\n";
    }
    out << "$upscope $end\n"
        << "$enddefinitions $end\n";
}

// A single bit is written against its identifier, as in "1$"; a wider signal needs a "b" before
// and a space between, so 0x05 on P1 gives "b00000101 !".
void write_value(std::ostream& out, size_t signal, uint8_t level) {
    const SignalDefinition& definition = signals[signal];
    if (definition.width == 1) {
        out << ((level & 1) != 0 ? '1' : '0') << definition.identifier << '\n';
        return;
    }
    std::string bits = "b";
    for (int bit = definition.width - 1; bit >= 0; --bit) bits += ((level >> bit) & 1) != 0 ? '1' : '0';
    out << bits << ' ' << definition.identifier << '\n';
}

}  // namespace

SignalLevels reset_levels() { return {0xFF, 0xFF, 0xFF, 1, 1, 1, 1}; }

// Splitting the division keeps the product small, where cycle * perCycle would overflow 64 bits
// after about 1.2 billion cycles. At 11 MHz a cycle is 1363 ns with remainder 7,000,000, so cycle
// 3 starts at 4089 + 1 = 4090 ns.
uint64_t cycle_time(uint64_t cycle, uint64_t clock) {
    const uint64_t perCycle = uint64_t{isa::clocksPerCycle} * nanosecondsPerSecond;
    return cycle * (perCycle / clock) + cycle * (perCycle % clock) / clock;
}

void write_vcd(std::ostream& out, const SignalLevels& atReset, std::span<const sim::LevelChange> changes,
               uint64_t endCycle, uint64_t clock) {
    write_header(out);
    SignalLevels levels = atReset;
    size_t next = 0;
    for (; next < changes.size() && changes[next].cycle == 0; ++next) {
        levels[static_cast<size_t>(changes[next].signal)] = changes[next].level;
    }
    out << "#0\n$dumpvars\n";
    for (size_t signal = 0; signal < levels.size(); ++signal) write_value(out, signal, levels[signal]);
    out << "$end\n";
    uint64_t lastTime = 0;
    for (; next < changes.size(); ++next) {
        const auto signal = static_cast<size_t>(changes[next].signal);
        if (levels[signal] == changes[next].level) continue;
        levels[signal] = changes[next].level;
        const uint64_t time = cycle_time(changes[next].cycle, clock);
        // Changes at the same time share one stamp. `lastTime` starts at 0 because "#0" is already
        // written.
        if (time != lastTime) out << '#' << time << '\n';
        lastTime = time;
        write_value(out, signal, changes[next].level);
    }
    const uint64_t endTime = cycle_time(endCycle, clock);
    // Left out when the last change already carries this time.
    if (endTime > lastTime) out << '#' << endTime << '\n';
}

}  // namespace tolva
