/*
 * Turns the client's JSON settings into assembler options in two steps. read_settings copies the
 * values out through lookup helpers that give an empty result for a missing or mistyped value, so
 * it reports no error. options_for starts from the defaults, applies include entries, definitions
 * and the chip, and adds to `refused` the definitions and chip names that cannot be used.
 */
#include "lsp/settings.h"

#include <charconv>
#include <filesystem>

#include "isa/chips.h"
#include "library/option_defaults.h"
#include "lsp/uri.h"

namespace tolva::lsp {

namespace {

using nlohmann::json;

/// The value of a setting under either spelling, or null.
const json* setting(const json& settings, const std::string& key) {
    // The pointer returned leads into `settings`, so it must not outlive that object.
    if (!settings.is_object()) return nullptr;
    const auto nested = settings.find("tolva");
    // The nested spelling wins when both are present; a key absent from the nested object is still
    // looked up in its flat form.
    if (nested != settings.end() && nested->is_object()) {
        const auto found = nested->find(key);
        if (found != nested->end()) return &*found;
    }
    const auto flat = settings.find("tolva." + key);
    return flat == settings.end() ? nullptr : &*flat;
}

std::string string_setting(const json& settings, const std::string& key) {
    const json* value = setting(settings, key);
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

std::vector<std::string> list_setting(const json& settings, const std::string& key) {
    std::vector<std::string> items;
    const json* value = setting(settings, key);
    if (value == nullptr || !value->is_array()) return items;
    for (const json& item : *value) {
        // Items that are not strings are dropped and the rest keep their order: ["A", 5, "B"]
        // gives A and B.
        if (item.is_string()) items.push_back(item.get<std::string>());
    }
    return items;
}

/// A "-D" value: decimal, or hexadecimal after "0x" or before "h".
std::optional<int32_t> definition_value(std::string_view text) {
    int base = 10;
    // The size tests leave a digit to parse, so a bare "0x" or "h" stays decimal and is refused
    // below. "1Fh" gives 31, but "0x1Fh" loses only its prefix and fails on the "h".
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    } else if (text.size() > 1 && (text.back() == 'h' || text.back() == 'H')) {
        text.remove_suffix(1);
        base = 16;
    }
    // Parsing in 64 bits lets "0xFFFFFFFF" through, which the cast then turns into -1.
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be consumed, so "12z" is refused rather than read as 12.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return static_cast<int32_t>(value);
}

bool add_definition(AssemblerOptions& options, const std::string& text) {
    // The first "=" splits the text. Without one the name gets the value 1; "NAME=" has an empty
    // value and is refused, as is "=5" for its empty name.
    const size_t equals = text.find('=');
    const std::string name = text.substr(0, equals);
    if (name.empty()) return false;
    if (equals == std::string::npos) {
        options.definitions.push_back({name, 1});
        return true;
    }
    const auto value = definition_value(std::string_view(text).substr(equals + 1));
    if (!value) return false;
    options.definitions.push_back({name, *value});
    return true;
}

bool select_chip(AssemblerOptions& options, const std::string& name) {
    const isa::Chip* chip = isa::find_chip(name);
    // An unknown name returns before a field is written, so name, instruction set and memory size
    // stay as they were together.
    if (chip == nullptr) return false;
    options.cpuName = std::string(isa::spelling_of(*chip, name));
    options.instructionSet = chip->instructionSet;
    options.memorySize = chip->addressSpace;
    return true;
}

}  // namespace

ProjectSettings read_settings(const json& settings, const std::string& rootFolder) {
    ProjectSettings read;
    const std::string mainFile = string_setting(settings, "mainFile");
    if (!mainFile.empty()) {
        const std::filesystem::path path(mainFile);
        // With the root "/work", "src/main.a48" becomes "/work/src/main.a48"; without a root it is
        // taken from the current folder.
        read.mainFile = absolute_path(path.is_absolute() || rootFolder.empty()
                                          ? mainFile
                                          : (std::filesystem::path(rootFolder) / path).string());
    }
    read.cpu = string_setting(settings, "cpu");
    read.definitions = list_setting(settings, "defines");
    read.includePath = list_setting(settings, "includePath");
    return read;
}

AssemblerOptions options_for(const ProjectSettings& settings, const std::string& sourceName, Platform& platform,
                             std::vector<std::string>& refused) {
    AssemblerOptions options = default_options();
    options.sourceName = sourceName;
    // The GNU form keeps the columns of the words at fault and the notes that follow a diagnostic.
    options.errorFormat = ErrorFormat::gnu;
    for (const std::string& entry : settings.includePath) append_include_entry(options, entry);
    for (const std::string& definition : settings.definitions) {
        if (!add_definition(options, definition)) refused.push_back("tolva.defines: " + definition);
    }
    if (!settings.cpu.empty() && !select_chip(options, settings.cpu)) refused.push_back("tolva.cpu: " + settings.cpu);
    settle_options(options, platform, false);
    // Set after settle_options, so nothing done there can replace these two flags.
    options.writesNothing = true;
    options.recordsSymbolUses = true;
    return options;
}

}  // namespace tolva::lsp
