// The disassembler's promise, tested both ways: the source it writes for an
// image assembles back, through the library, to every byte of the image at
// its address and to nothing else.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "disassembler/disassembler.h"
#include "platform/memory_platform.h"
#include "tolva/assembler.h"

namespace tolva {
namespace {

// Sends images through disassemble, assembles the resulting source on a MemoryPlatform and
// compares the outcome with the image address by address. expect_round_trip is the shared path of
// both tests. RandomImages feeds it generated bytes for each listed chip, while ExamplePrograms
// first assembles a real program and turns the result into an image with image_of.
AssemblyResult assemble_text(const std::string& source, const std::vector<std::pair<std::string, std::string>>& more = {}) {
    MemoryPlatform platform;
    platform.add_file("dis.a48", source);
    for (const auto& [name, contents] : more) platform.add_file(name, contents);
    return assemble(options_for_source("dis.a48", platform), platform);
}

/// The addresses where the two differ, as a readable list (empty when they agree).
std::string differences(const Image& image, const AssemblyResult& result) {
    std::string found;
    int shown = 0;
    // Stops after eight differences to keep a failure message readable.
    for (uint32_t address = 0; address < imageAddressSpace && shown < 8; ++address) {
        const bool used = result.used[address];
        // Two addresses agree when both are unused, or when both are used and hold the same byte.
        // What memory holds at an unused address does not matter.
        if (used == image.present[address] && (!used || result.memory[address] == image.bytes[address])) continue;
        found += " " + std::to_string(address);
        ++shown;
    }
    return found;
}

void expect_round_trip(const Image& image, const DisassemblyInput& input, const std::string& what) {
    const std::string source = disassemble(input);
    const AssemblyResult result = assemble_text(source);
    // ASSERT leaves only this function, so a caller that wants to stop has to ask HasFatalFailure
    // itself.
    ASSERT_EQ(result.exitStatus, 0) << what << "\n" << source;
    ASSERT_EQ(differences(image, result), "") << what << "\n" << source;
}

#ifdef TOLVA_SANITIZED
constexpr int imagesPerChip = 60;
#else
constexpr int imagesPerChip = 1000;
#endif

/// A random image of 1 byte to the chip's whole memory. Every third has
/// holes, as a record file can; every other is followed from every address,
/// so that most of its bytes are tried as instructions.
struct RandomImage {
    Image image;
    std::vector<uint32_t> entries = defaultEntries;
};

RandomImage random_image(std::mt19937& random, uint32_t memory, int number) {
    RandomImage made;
    const uint32_t size = std::uniform_int_distribution<uint32_t>(1, memory)(random);
    std::uniform_int_distribution<int> byte(0, 255);
    const bool holes = number % 3 == 2;
    bool inHole = false;
    for (uint32_t address = 0; address < size; ++address) {
        // A draw below 8 out of 256 switches between hole and bytes, so either stretch lasts 32
        // addresses on average.
        if (holes && byte(random) < 8) inHole = !inHole;
        const auto value = static_cast<uint8_t>(byte(random));
        if (!inHole) made.image.put(address, value);
    }
    // Together with the holes this repeats every six images: number 2 has holes and the default
    // entries, number 5 has holes and every address as an entry, those inside the holes included.
    if (number % 2 == 1) {
        made.entries.clear();
        for (uint32_t address = 0; address < size; ++address) made.entries.push_back(address);
    }
    return made;
}

class RandomImages : public testing::TestWithParam<const char*> {};

TEST_P(RandomImages, AssembleBackToEveryByte) {
    const isa::Chip* chip = isa::find_chip(GetParam());
    ASSERT_NE(chip, nullptr);
    // The fixed seed repeats the same images on each run with the same standard library, so the
    // number in a failure message is enough to find the image again.
    std::mt19937 random(20270103);
    for (int number = 0; number < imagesPerChip; ++number) {
        const RandomImage made = random_image(random, chip->addressSpace, number);
        const DisassemblyInput input{made.image, *chip, made.entries, {}, "random.bin"};
        expect_round_trip(made.image, input, "image " + std::to_string(number));
        // Ends at the first failing image instead of printing the source of many.
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryChip, RandomImages,
                         testing::Values("8048", "8035", "8049", "8050", "8041", "8741", "8042", "8742", "8021",
                                         "8022", "80C48", "80C49", "80C50"));

std::string read_file(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

Image image_of(const AssemblyResult& result) {
    Image image;
    for (uint32_t address = 0; address < imageAddressSpace; ++address) {
        // Puts only used addresses, so gaps between the parts of a program stay holes and the
        // round trip checks them too.
        if (result.used[address]) image.put(address, result.memory[address]);
    }
    return image;
}

TEST(ExamplePrograms, AssembleDisassembleAndAssembleBack) {
    const std::filesystem::path folder = TOLVA_EXAMPLES_DIR;
    // Offered to each program for its first assembly. The disassembled source is assembled without
    // it and has to stand alone.
    const std::vector<std::pair<std::string, std::string>> include{{"macros.inc", read_file(folder / "macros.inc")}};
    int programs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".a48") continue;
        ++programs;
        const AssemblyResult original = assemble_text(read_file(entry.path()), include);
        ASSERT_EQ(original.exitStatus, 0) << entry.path();
        const Image image = image_of(original);
        const isa::Chip* chip = isa::find_chip("8048");
        expect_round_trip(image, {image, *chip, defaultEntries, {}, "example.bin"}, entry.path().string());
    }
    // Without this count, a folder with no programs in it would pass.
    EXPECT_GE(programs, 5);
}

}  // namespace
}  // namespace tolva
