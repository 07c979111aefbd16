#include "output/output_files.h"

#include <algorithm>
#include <array>

#include "ascii.h"

namespace tolva {

namespace {

/// The words that name each role, by `FileRole`.
constexpr std::array<std::string_view, 9> roleWords = {
    "source",
    "include",
    "listing",
    "debug",
    "object",
    "dependency",
    "temporary listing",
    "temporary debug",
    "temporary dependency",
};

std::string capitalized(std::string_view word) {
    std::string text(word);
    if (!text.empty()) text[0] = ascii::to_upper(text[0]);
    return text;
}

std::string_view role_word(FileRole role) { return roleWords[static_cast<size_t>(role)]; }

FileRole temporary_role(FileRole role) {
    return role == FileRole::listing ? FileRole::temporaryListing : FileRole::temporaryDebug;
}

}  // namespace

std::string clash_message(const RunFile& file, const RunFile& other) {
    return capitalized(role_word(file.role)) + " file " + file.name + " is also the " +
           std::string(role_word(other.role)) + " file " + other.name;
}

std::string temporary_name(const std::string& name) { return name + ".tmp"; }

void OutputFiles::add_replacing(Platform& platform, FileRole role, const std::string& name) {
    add(role, name);
    if (platform.is_regular_file(name)) add(temporary_role(role), temporary_name(name));
}

const RunFile* OutputFiles::find(FileRole role) const {
    auto found = std::find_if(files.begin(), files.end(), [role](const RunFile& file) { return file.role == role; });
    return found == files.end() ? nullptr : &*found;
}

const std::string& OutputFiles::created_name(FileRole role) const {
    const RunFile* temporary = find(temporary_role(role));
    return temporary != nullptr ? temporary->name : find(role)->name;
}

const RunFile* OutputFiles::same_as(Platform& platform, const std::string& name) {
    if (identities.size() != files.size()) {
        identities.clear();
        for (const RunFile& output : files) identities.push_back(platform.file_identity(output.name));
    }
    const FileIdentity identity = platform.file_identity(name);
    for (size_t i = 0; i < files.size(); ++i) {
        const RunFile& output = files[i];
        if (identity == identities[i] && !platform.is_device(output.name)) {
            if (!written_by_run(output.role)) keptOldFiles.push_back(output.role);
            return &output;
        }
    }
    return nullptr;
}

bool OutputFiles::written_by_run(FileRole role) const {
    switch (role) {
        case FileRole::listing:
        case FileRole::debug:
            return find(temporary_role(role)) == nullptr;
        case FileRole::object:
        case FileRole::dependency:
            return false;
        default:
            return true;
    }
}

bool OutputFiles::keeps_old_file(FileRole role) const {
    return std::find(keptOldFiles.begin(), keptOldFiles.end(), role) != keptOldFiles.end();
}

bool OutputFiles::put_in_place(Platform& platform, FileRole role) const {
    const RunFile* temporary = find(temporary_role(role));
    if (temporary == nullptr) return true;
    if (keeps_old_file(role)) {
        platform.remove_file(temporary->name);
        return true;
    }
    if (platform.rename_file(temporary->name, find(role)->name)) return true;
    platform.remove_file(temporary->name);
    return false;
}

}  // namespace tolva
