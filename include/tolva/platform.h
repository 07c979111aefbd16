#pragma once
// The services the assembler needs from its host: files, the console streams
// and the environment. A POSIX implementation serves the real program; an
// in-memory one lets tests and the fuzzer run whole assemblies without a disk.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tolva {

/// What a name stands for in the file system (symbolic links followed).
enum class FileKind : uint8_t { missing, regular, directory, fifo, characterDevice, blockDevice, socket, other };

/// A file opened for reading, unconverted.
class InputFile {
  public:
    virtual ~InputFile() = default;
    /// Reads up to `size` bytes, fewer only at the end of the file; returns the count.
    /// A read error returns what was read before it and sets `failed()`.
    virtual size_t read(uint8_t* buffer, size_t size) = 0;
    /// True once a read has failed.
    virtual bool failed() const = 0;
    /// The kind of file it is, as found when it was opened.
    virtual FileKind kind() const = 0;
};

/// A buffered output stream (a file or a console stream).
class OutputStream {
  public:
    virtual ~OutputStream() = default;
    virtual void write(std::string_view bytes) = 0;
    void put(char byte) { write(std::string_view(&byte, 1)); }
    /// Writes out the buffered bytes; false when this or any earlier write failed.
    virtual bool flush() = 0;
    /// Flushes and closes; false when a write, the flush or the close failed.
    virtual bool close() = 0;
};

/// Text streams convert line ends on hosts that have a different convention; on
/// POSIX hosts both modes write the bytes as they are.
enum class StreamMode : uint8_t { text, binary };

/// What tells files apart. A file that exists is known by its device and its
/// number there, whatever name leads to it (symbolic links followed, other
/// spellings of its path); a file that does not exist yet by its normalized
/// path. A file that exists is never the same as one that does not.
struct FileIdentity {
    bool exists = false;
    uint64_t device = 0;
    uint64_t number = 0;
    std::string path;  // only for a file that does not exist
    bool operator==(const FileIdentity&) const = default;
};

class Platform {
  public:
    virtual ~Platform() = default;
    /// Opens a file for reading (a regular file, a FIFO, a device); null when it
    /// does not exist or cannot be read as a file (a directory, for example).
    virtual std::unique_ptr<InputFile> open_input(const std::string& name) = 0;
    /// True when `open_input` would succeed for the name.
    virtual bool file_exists(const std::string& name) = 0;
    /// Creates (or truncates) a file for writing; null when it cannot be created.
    virtual std::unique_ptr<OutputStream> create_output(const std::string& name, StreamMode mode) = 0;
    /// The kind of file the name stands for.
    virtual FileKind file_kind(const std::string& name) = 0;
    /// True when the name is a regular file (and not a device such as /dev/full).
    bool is_regular_file(const std::string& name) { return file_kind(name) == FileKind::regular; }
    /// True when the name is a device, a pipe or a socket: it exists, and it
    /// is neither a regular file nor a folder.
    bool is_device(const std::string& name) {
        const FileKind kind = file_kind(name);
        return kind != FileKind::missing && kind != FileKind::regular && kind != FileKind::directory;
    }
    /// Removes a file; used for the object and debug files of a failed run.
    virtual void remove_file(const std::string& name) = 0;
    /// Gives a file another name, replacing a file of that name in one step; false when it cannot.
    virtual bool rename_file(const std::string& from, const std::string& to) = 0;
    /// What the name stands for as a file; two names of one file give equal identities.
    virtual FileIdentity file_identity(const std::string& name) = 0;
    /// True when the two names are one file.
    bool same_file(const std::string& first, const std::string& second) {
        return file_identity(first) == file_identity(second);
    }
    virtual OutputStream& standard_output() = 0;
    virtual OutputStream& standard_error() = 0;
    /// The value of an environment variable, or nothing when it is not set.
    virtual std::optional<std::string> environment(const std::string& name) = 0;
};

}  // namespace tolva
