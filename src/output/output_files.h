#pragma once
// The files a run writes, named before the first of them is opened, so that
// no output ever takes the place of a file the run reads or of another output.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolva {

class Platform;

/// What a file is to the run.
enum class FileRole : uint8_t { source, include, listing, debug, object, dependency, temporaryDependency };

struct RunFile {
    FileRole role;
    std::string name;
};

/// "Object file p.a48 is also the source file p.a48", without a final full stop.
std::string clash_message(const RunFile& file, const RunFile& other);

class OutputFiles {
  public:
    /// Adds an output; they are kept in the order added.
    void add(FileRole role, std::string name) { files.push_back({role, std::move(name)}); }
    const std::vector<RunFile>& in_order() const { return files; }

    /// The first output that is the same file as `name`, or null. A device
    /// (/dev/null, a terminal) is no output to guard: writing to it twice, or
    /// reading from it, loses nothing.
    const RunFile* same_as(Platform& platform, const std::string& name) const;

  private:
    std::vector<RunFile> files;
};

}  // namespace tolva
