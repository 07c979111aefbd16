/*
 * Keeps the stored assemblies in step with the open buffers. An edit changes the buffer first,
 * then program_of finds the program concerned and reassemble replaces its analysis and publishes
 * the diagnostics. Ownership of a file is worked out from the settings, buffers and analyses at
 * the moment of asking, so the order of updates matters.
 */
#include "lsp/workspace.h"

#include "lsp/diagnostics_feature.h"

namespace tolva::lsp {

void Workspace::configure(const nlohmann::json& newSettings) {
    rawSettings = newSettings;
    // A relative main file is resolved here, so set_root has to come before this call.
    settings = read_settings(rawSettings, rootFolder);
    analyses.clear();
    // The set makes buffers that share a program cause one run.
    std::set<std::string> programs;
    for (const std::string& path : buffers.paths()) programs.insert(program_of(path));
    for (const std::string& program : programs) reassemble(program);
}

void Workspace::open(const std::string& path, std::string text) {
    buffers.open(path, std::move(text));
    reassemble(program_of(path));
}

void Workspace::change(const std::string& path, const std::vector<TextChange>& changes) {
    buffers.change(path, changes);
    reassemble(program_of(path));
}

void Workspace::close(const std::string& path) {
    const std::string program = program_of(path);
    buffers.close(path);
    publish(path, nlohmann::json::array());
    // A program lives on while its main source is open or is the configured main file; otherwise
    // its analysis is dropped.
    if (buffers.text_of(program) == nullptr && program != settings.mainFile) {
        analyses.erase(program);
        published.erase(program);
        return;
    }
    reassemble(program);
}

const Analysis& Workspace::analysis_for(const std::string& path) {
    const std::string program = program_of(path);
    const auto found = analyses.find(program);
    // The reference holds until this program is reassembled or erased.
    if (found != analyses.end()) return *found->second;
    return reassemble(program);
}

std::string Workspace::program_of(const std::string& path) const {
    if (!settings.mainFile.empty()) return settings.mainFile;
    for (const auto& [program, analysis] : analyses) {
        // Among several open programs that read the file, the first in path order wins: a.a48
        // before b.a48.
        if (program != path && buffers.text_of(program) != nullptr && analysis->reads(path)) return program;
    }
    return path;
}

const Analysis& Workspace::reassemble(const std::string& mainFile) {
    auto& slot = analyses[mainFile];
    // Stored before program_of is called below, which looks through `analyses` and must see the
    // new run.
    slot = std::make_unique<Analysis>(mainFile, settings, buffers, host);
    std::set<std::string> files;
    for (const std::string& path : buffers.paths()) {
        if (slot->reads(path) && program_of(path) == mainFile) files.insert(path);
    }
    for (const std::string& path : published[mainFile]) {
        // A file no longer covered gets an empty list, unless it is open under another program,
        // whose diagnostics this would wipe out.
        const bool ownedElsewhere = buffers.text_of(path) != nullptr && program_of(path) != mainFile;
        if (!files.contains(path) && !ownedElsewhere) publish(path, nlohmann::json::array());
    }
    for (const std::string& path : files) publish(path, diagnostics_for(*slot, path));
    published[mainFile] = std::move(files);
    return *slot;
}

}  // namespace tolva::lsp
