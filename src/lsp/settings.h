#pragma once
// What the client's settings choose for an assembly: the program's main
// source and the options of the command line that matter in the editor.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tolva/assembler_options.h"
#include "tolva/platform.h"

namespace tolva::lsp {

struct ProjectSettings {
    /// `tolva.mainFile`, absolute; empty: each buffer is its own program's main source.
    std::string mainFile;
    std::string cpu;                        ///< `tolva.cpu`, as "--cpu=" takes it; empty for the 8048
    std::vector<std::string> definitions;   ///< `tolva.defines`: "NAME" or "NAME=VALUE", as after "-D"
    std::vector<std::string> includePath;   ///< `tolva.includePath`: entries as after "-I"
};

/// Reads the settings from `{"tolva": {...}}` or from flat `"tolva.mainFile"`
/// keys; a relative main file is taken from `rootFolder`. What is missing or
/// of the wrong type keeps its default.
ProjectSettings read_settings(const nlohmann::json& settings, const std::string& rootFolder);

/// The options of a silent run of `sourceName` under the settings. A setting
/// the command line would refuse (an unknown chip, a value that is not a
/// number) is left out and named in `refused`.
AssemblerOptions options_for(const ProjectSettings& settings, const std::string& sourceName, Platform& platform,
                             std::vector<std::string>& refused);

}  // namespace tolva::lsp
