// The self-checking programs under tests/sim/programs, each run on its chip
// and its board. A program names its chip in a `cpu` statement and ends by
// loading the accumulator with AAh, 55h and 01h (00h when a check failed),
// then jumps to itself. Its board is NAME.board beside it, or the shared
// board of tests/sim/boards that a comment `; board: NAME` names, or the
// bare board.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "isa/chips.h"
#include "platform/memory_platform.h"
#include "sim/board.h"
#include "sim/board_file.h"
#include "sim/machine.h"
#include "tolva/assembler.h"
#include "simulation.h"

namespace tolva::sim {
namespace {

namespace fs = std::filesystem;

const fs::path checksFolder = TOLVA_SIM_CHECKS_DIR;
const fs::path programsFolder = checksFolder / "programs";
constexpr uint64_t cycleLimit = 1'000'000;

std::string read_file(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

/// What the accumulator said at the end: the byte after AAh and 55h, if the
/// last three values it took were AAh, 55h and one more.
class VerdictReader final : public StepObserver {
  public:
    void executed(const Step&, const Registers& after) override {
        if (after.a == values_.back()) return;
        std::shift_left(values_.begin(), values_.end(), 1);
        values_.back() = after.a;
    }
    std::optional<uint8_t> verdict() const {
        if (values_[0] != 0xAA || values_[1] != 0x55) return std::nullopt;
        return values_[2];
    }

  private:
    // The accumulator at reset is 00h: a value it never took before the run.
    std::array<uint8_t, 3> values_{0, 0, 0};
};

/// The chip of the program's first `cpu` statement, 8048 without one.
const isa::Chip& chip_of(const std::string& source) {
    static const std::regex cpuStatement(R"(^[ \t]+cpu[ \t]+([0-9A-Za-z]+))", std::regex::icase | std::regex::multiline);
    std::smatch match;
    const std::string name = std::regex_search(source, match, cpuStatement) ? match[1].str() : "8048";
    const isa::Chip* chip = isa::find_chip(name);
    if (chip == nullptr) throw std::runtime_error("no chip named " + name);
    return *chip;
}

/// The board file of a program, if it has one.
std::optional<fs::path> board_file_of(const fs::path& program, const std::string& source) {
    fs::path beside = program;
    beside.replace_extension(".board");
    if (fs::exists(beside)) return beside;
    static const std::regex boardComment(R"(^;[ \t]*board:[ \t]*([-_0-9A-Za-z]+))", std::regex::multiline);
    std::smatch match;
    if (std::regex_search(source, match, boardComment)) return checksFolder / "boards" / (match[1].str() + ".board");
    return std::nullopt;
}

BoardDescription board_of(const fs::path& program, const std::string& source) {
    const std::optional<fs::path> file = board_file_of(program, source);
    if (!file) return {};
    if (!fs::exists(*file)) throw std::runtime_error("no board file " + file->string());
    auto parsed = parse_board(read_file(*file));
    if (const auto* error = std::get_if<BoardError>(&parsed)) {
        throw std::runtime_error(file->filename().string() + ":" + std::to_string(error->line) + ": " + error->message);
    }
    return std::get<BoardDescription>(parsed);
}

/// The program assembled in memory, with the files of its folder it may include.
AssemblyResult assemble_program(const isa::Chip& chip, const fs::path& program, const std::string& source) {
    MemoryPlatform platform;
    platform.add_file(program.filename().string(), source);
    for (const fs::directory_entry& entry : fs::directory_iterator(program.parent_path())) {
        if (entry.path().extension() == ".inc") platform.add_file(entry.path().filename().string(), read_file(entry.path()));
    }
    return testing::assemble_on(chip, platform, program.filename().string());
}

struct Outcome {
    RunResult run;
    std::optional<uint8_t> verdict;
};

Outcome run_program(const isa::Chip& chip, const AssemblyResult& assembly, const BoardDescription& description) {
    Board board(description);
    Machine machine(chip, assembly.memory, board);
    VerdictReader reader;
    Outcome outcome;
    outcome.run = machine.run(RunLimits{cycleLimit, std::nullopt}, &reader);
    outcome.verdict = reader.verdict();
    return outcome;
}

/// Empty when the program passed, else what it did instead.
std::string failure_of(const Outcome& outcome) {
    if (outcome.run.reason == StopReason::cycleLimit) return "no end within " + std::to_string(cycleLimit) + " cycles";
    if (outcome.run.reason != StopReason::jumpToItself) return "stopped by an opcode the chip does not have";
    if (!outcome.verdict) return "stopped without the AAh, 55h ending";
    if (*outcome.verdict == 0x00) return "a check failed (AAh, 55h, 00h)";
    if (*outcome.verdict != 0x01) return "ended with AAh, 55h and an unknown verdict";
    return "";
}

std::vector<std::string> program_names() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(programsFolder)) {
        if (entry.path().extension() == ".a48") names.push_back(entry.path().stem().string());
    }
    std::ranges::sort(names);
    return names;
}

class SelfCheck : public ::testing::TestWithParam<std::string> {};

TEST_P(SelfCheck, EndsWithAPass) {
    const fs::path program = programsFolder / (GetParam() + ".a48");
    const std::string source = read_file(program);
    const isa::Chip& chip = chip_of(source);
    const Outcome outcome = run_program(chip, assemble_program(chip, program, source), board_of(program, source));
    EXPECT_EQ(failure_of(outcome), "") << GetParam() << " on the " << chip.name << ", stopped at cycle "
                                       << outcome.run.cycles;
}

INSTANTIATE_TEST_SUITE_P(Programs, SelfCheck, ::testing::ValuesIn(program_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The reading of the verdict itself, on programs whose outcome is known.
Outcome run_source(const std::string& source) {
    const isa::Chip& chip = *isa::find_chip("8048");
    MemoryPlatform platform;
    platform.add_file("prog.a48", source);
    AssemblerOptions options = options_for_source("prog.a48", platform);
    options.writesNothing = true;
    return run_program(chip, assemble(options, platform), {});
}

TEST(SelfCheckReading, TellsAPassFromEveryOtherEnd) {
    const struct {
        const char* ending;
        const char* failure;
    } cases[] = {
        {" mov a,#0xAA\n mov a,#0x55\n mov a,#0x01\n jmp $\n", ""},
        {" mov a,#0xAA\n mov a,#0x55\n mov a,#0x00\n jmp $\n", "a check failed (AAh, 55h, 00h)"},
        {" mov a,#0x55\n mov a,#0xAA\n mov a,#0x01\n jmp $\n", "stopped without the AAh, 55h ending"},
        {" mov a,#0xAA\n mov a,#0x55\n mov a,#0x01\n mov a,#0x02\n jmp $\n", "stopped without the AAh, 55h ending"},
        {" mov a,#0xAA\n mov a,#0x55\n mov a,#0x01\nloop: nop\n jmp loop\n", "no end within 1000000 cycles"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(failure_of(run_source(entry.ending)), entry.failure) << entry.ending;
    }
}

}  // namespace
}  // namespace tolva::sim
