#pragma once
// The files a run writes, named before the first of them is opened, so that
// no output ever takes the place of a file the run reads or of another output.
// An output whose name is taken by a regular file already is written under a
// temporary name beside it and takes its name when the run closes it: until
// then the old file is there to be read, and if the source includes it, it is
// kept.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tolva/platform.h"

namespace tolva {

/// What a file is to the run.
enum class FileRole : uint8_t {
    source,
    include,
    listing,
    debug,
    object,
    dependency,
    temporaryListing,
    temporaryDebug,
    temporaryDependency,
};

struct RunFile {
    FileRole role;
    std::string name;
};

/// "Object file p.a48 is also the source file p.a48", without a final full stop.
std::string clash_message(const RunFile& file, const RunFile& other);

/// The name an output is written under before it takes its own: "name.tmp".
std::string temporary_name(const std::string& name);

class OutputFiles {
  public:
    /// Adds an output; they are kept in the order added.
    void add(FileRole role, std::string name) { files.push_back({role, std::move(name)}); }
    /// Adds the listing or the debug file, and its temporary file when a
    /// regular file of its name exists.
    void add_replacing(Platform& platform, FileRole role, const std::string& name);
    const std::vector<RunFile>& in_order() const { return files; }

    /// The name the listing or the debug file is created under: its temporary
    /// name when it has one, else its own.
    const std::string& created_name(FileRole role) const;

    /// The first output that is the same file as `name`, which the run is
    /// about to read, or null. A device (/dev/null, a terminal) is no output to
    /// guard: writing it twice, or reading and writing it, loses nothing.
    /// When the file found is one from before the run, the run keeps it.
    const RunFile* same_as(Platform& platform, const std::string& name);

    /// Whether an include found the file from before the run that the output
    /// would replace: it stays, whatever the run's end.
    bool keeps_old_file(FileRole role) const;

    /// Gives the listing or the debug file written under its temporary name
    /// its own name, once it is closed; when the old file of the name is
    /// kept, the new one is removed instead. False when the renaming failed.
    bool put_in_place(Platform& platform, FileRole role) const;

  private:
    const RunFile* find(FileRole role) const;
    /// Whether the file of the output's name is one the run has written:
    /// temporary files, and the listing and the debug file created under
    /// their own names. The object and dependency files are written last.
    bool written_by_run(FileRole role) const;

    std::vector<RunFile> files;
    std::vector<FileRole> keptOldFiles;
    /// The outputs' identities as the includes see them, taken at the first
    /// include: the listing and the debug file exist by then, and the object
    /// and dependency files are written only after the last include.
    std::vector<FileIdentity> identities;
};

}  // namespace tolva
