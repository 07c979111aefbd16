// The simulator's benchmark driver: assembles a program, runs it for a number
// of machine cycles with no observer, and prints the cycles, the
// instructions, the host CPU time and the machine cycles a second.
//
// usage: tolva_sim_bench PROGRAM.a48 [CYCLES]   (default 1,000,000,000)

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "isa/chips.h"
#include "platform/posix_platform.h"
#include "sim/board.h"
#include "sim/machine.h"
#include "tolva/assembler.h"

namespace {

double cpu_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tolva_sim_bench PROGRAM.a48 [CYCLES]\n");
        return 1;
    }
    const uint64_t cycles = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1'000'000'000;
    tolva::PosixPlatform platform;
    tolva::AssemblerOptions options = tolva::options_for_source(argv[1], platform);
    options.writesNothing = true;
    const tolva::AssemblyResult assembly = tolva::assemble(options, platform);
    if (assembly.exitStatus != 0) {
        std::fprintf(stderr, "%s does not assemble\n", argv[1]);
        return 3;
    }
    tolva::sim::Board board(tolva::sim::BoardDescription{});
    tolva::sim::Machine machine(*tolva::isa::find_chip("8048"), assembly.memory, board);
    const double start = cpu_seconds();
    const tolva::sim::RunResult result = machine.run(tolva::sim::RunLimits{cycles, std::nullopt});
    const double seconds = cpu_seconds() - start;
    std::printf("cycles %llu instructions %llu cpu %.3f s  %.1f million machine cycles a second\n",
                static_cast<unsigned long long>(result.cycles), static_cast<unsigned long long>(result.instructions),
                seconds, seconds > 0 ? static_cast<double>(result.cycles) / seconds / 1e6 : 0.0);
    return result.reason == tolva::sim::StopReason::cycleLimit ? 0 : 1;
}
