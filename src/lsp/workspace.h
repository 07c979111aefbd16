#pragma once
// The editor's view of the programs: the open buffers, the settings, and the
// latest assembly of each program that an open buffer belongs to.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "lsp/analysis.h"
#include "lsp/documents.h"
#include "lsp/settings.h"

namespace tolva::lsp {

/// Receives the diagnostics of one file: its path and the protocol's list.
using Publisher = std::function<void(const std::string& path, const nlohmann::json& diagnostics)>;

class Workspace {
  public:
    Workspace(Platform& host, Publisher publish) : host(host), publish(std::move(publish)) {}

    void configure(const nlohmann::json& settings);
    void set_root(const std::string& folder) { rootFolder = folder; }

    void open(const std::string& path, std::string text);
    void change(const std::string& path, const std::vector<TextChange>& changes);
    void close(const std::string& path);

    const Documents& documents() const { return buffers; }
    /// The latest assembly of the program the file belongs to, made now if there is none.
    const Analysis& analysis_for(const std::string& path);

  private:
    /// The main source of the program a file belongs to: the settings' main
    /// file, else an open buffer's program that read the file, else the file itself.
    std::string program_of(const std::string& path) const;
    /// Assembles the program again and publishes the diagnostics of its open files.
    const Analysis& reassemble(const std::string& mainFile);

    Platform& host;
    Publisher publish;
    std::string rootFolder;
    nlohmann::json rawSettings = nlohmann::json::object();
    ProjectSettings settings;
    Documents buffers;
    std::map<std::string, std::unique_ptr<Analysis>> analyses;
    /// The files each program's diagnostics were last published for.
    std::map<std::string, std::set<std::string>> published;
};

}  // namespace tolva::lsp
