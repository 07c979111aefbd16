#include "output/output_files.h"

#include <array>

#include "ascii.h"
#include "platform/platform.h"

namespace tolva {

namespace {

/// The words that name each role, by `FileRole`.
constexpr std::array<std::string_view, 7> roleWords = {
    "source", "include", "listing", "debug", "object", "dependency", "temporary dependency",
};

std::string capitalized(std::string_view word) {
    std::string text(word);
    if (!text.empty()) text[0] = ascii::to_upper(text[0]);
    return text;
}

std::string_view role_word(FileRole role) { return roleWords[static_cast<size_t>(role)]; }

}  // namespace

std::string clash_message(const RunFile& file, const RunFile& other) {
    return capitalized(role_word(file.role)) + " file " + file.name + " is also the " +
           std::string(role_word(other.role)) + " file " + other.name;
}

const RunFile* OutputFiles::same_as(Platform& platform, const std::string& name) const {
    for (const RunFile& output : files) {
        if (platform.same_file(name, output.name) && !platform.is_device(output.name)) return &output;
    }
    return nullptr;
}

}  // namespace tolva
