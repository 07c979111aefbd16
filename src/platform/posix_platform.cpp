/*
 * Carries out the platform's services with POSIX descriptors, and with Windows calls where the C
 * runtime falls short. Input streams loop until a request is filled, output streams collect small
 * writes in a buffer, and both remember a failure in a flag that is never reset, so callers may
 * check it late. Standard error is unbuffered and holds a reference to the standard output stream,
 * which must therefore be made first and outlive it.
 */
#include "platform/posix_platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace tolva {

namespace {

// Windows' C runtime opens files in text mode unless told otherwise, and then
// writes each "\n" as CR LF. The sources and the binary outputs are read and
// written byte for byte; the text outputs take the host's line ends.
#ifdef _WIN32
constexpr int readFlags = O_RDONLY | O_BINARY;
int open_mode_flag(StreamMode mode) { return mode == StreamMode::text ? O_TEXT : O_BINARY; }
#else
constexpr int readFlags = O_RDONLY;
int open_mode_flag(StreamMode) { return 0; }
#endif

/// Writes all bytes, retrying after interruptions and short writes.
bool write_all(int descriptor, const char* bytes, size_t size) {
    // A write may take only part of the bytes: if 4096 of 8192 are taken, the next turn offers the
    // other 4096. After an interruption nothing was taken, so the same bytes are offered again. On
    // failure, part of the data may already be out.
    while (size > 0) {
        ssize_t written = ::write(descriptor, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Takes over the descriptor and closes it when destroyed.
class PosixInputFile final : public InputFile {
  public:
    PosixInputFile(int descriptor, FileKind kind) : descriptor(descriptor), fileKind(kind) {}
    ~PosixInputFile() override { ::close(descriptor); }

    // Fills the whole request unless the file ends: the line reader takes a
    // short block for the end of the file.
    size_t read(uint8_t* buffer, size_t size) override {
        // A pipe may answer a request for 10 bytes with 3, then 4, then 0; the caller gets 7 in
        // one block. After an error the bytes read so far are still returned, so a short count
        // means the end only if failed() is false.
        size_t total = 0;
        while (total < size && !hasFailed) {
            ssize_t count = ::read(descriptor, buffer + total, size - total);
            if (count < 0) {
                if (errno == EINTR) continue;
                hasFailed = true;
            } else if (count == 0) {
                break;
            } else {
                total += static_cast<size_t>(count);
            }
        }
        return total;
    }

    bool failed() const override { return hasFailed; }
    FileKind kind() const override { return fileKind; }

  private:
    int descriptor;
    FileKind fileKind;
    bool hasFailed = false;
};

class PosixOutputStream final : public OutputStream {
  public:
    PosixOutputStream(int descriptor, bool owned)
        : descriptor(descriptor), owned(owned), buffer(std::make_unique<char[]>(bufferSize)) {}
    ~PosixOutputStream() override {
        // A stream dropped without close() still writes its buffer, but the result is lost. A
        // stream that does not own its descriptor is not flushed here; its holder has to do that.
        if (owned && descriptor >= 0) close();
    }

    void write(std::string_view bytes) override {
        // With 8000 bytes buffered, 300 more would make 8300, over 8192, so the 8000 go out first
        // and the 300 start a new buffer.
        if (buffered + bytes.size() > bufferSize) flush();
        // A block that would fill the whole buffer goes straight out. The order holds, because any
        // bytes buffered before it have just been flushed by the line above.
        if (bytes.size() >= bufferSize) {
            if (!write_all(descriptor, bytes.data(), bytes.size())) hasFailed = true;
            return;
        }
        std::memcpy(buffer.get() + buffered, bytes.data(), bytes.size());
        buffered += bytes.size();
    }

    bool flush() override {
        if (buffered != 0) {
            if (!write_all(descriptor, buffer.get(), buffered)) hasFailed = true;
            // Emptied after a failure too: the lost bytes are not tried again, and hasFailed keeps
            // the loss known.
            buffered = 0;
        }
        return !hasFailed;
    }

    bool close() override {
        flush();
        if (owned && descriptor >= 0) {
            // Closing can report a write error that the earlier writes did not, so its result
            // counts as well.
            if (::close(descriptor) != 0) hasFailed = true;
            // Marks the descriptor as closed, so that a second close() or the destructor does not
            // close a number the system may have given to another file.
            descriptor = -1;
        }
        return !hasFailed;
    }

  private:
    static constexpr size_t bufferSize = 8192;
    int descriptor;
    bool owned;
    bool hasFailed = false;
    std::unique_ptr<char[]> buffer;
    size_t buffered = 0;
};

/// Standard error flushes standard output first, so that the two streams
/// appear in the order they were written when both go to one terminal.
class StandardErrorStream final : public OutputStream {
  public:
    explicit StandardErrorStream(OutputStream& standardOutput) : standardOutput(standardOutput) {}
    void write(std::string_view bytes) override {
        // The result is not needed here, as standard output remembers its own failure.
        standardOutput.flush();
        if (!write_all(STDERR_FILENO, bytes.data(), bytes.size())) hasFailed = true;
    }
    bool flush() override { return !hasFailed; }
    bool close() override { return !hasFailed; }

  private:
    OutputStream& standardOutput;
    bool hasFailed = false;
};

#ifdef _WIN32
// Windows' stat() gives every file the number 0; the volume and the file
// index of an open handle tell files apart.
std::optional<FileIdentity> identity_of(const std::string& name) {
    // Access 0 asks for the file's attributes without reading or writing it, and the backup flag
    // is what lets a directory be opened.
    HANDLE handle = CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(handle, &information) != 0;
    CloseHandle(handle);
    if (!known) return std::nullopt;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // A high half of 1 and a low half of 2 give 0x100000002.
    return FileIdentity{true, information.dwVolumeSerialNumber,
                        (uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow, {}};
}
#else
// stat() follows symbolic links, so a link and its target get the same identity. The inode number
// is unique only within one device, hence the pair.
std::optional<FileIdentity> identity_of(const std::string& name) {
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{true, static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino), {}};
}
#endif

/// The absolute path of a name, its existing folders resolved, "." and ".." taken out.
std::string normalized_path(const std::string& name) {
    std::error_code error;
    // Accepts a path whose last parts do not exist, which canonical() would refuse; file_identity
    // comes here only for names that identity_of could not look up.
    std::filesystem::path path = std::filesystem::weakly_canonical(name, error);
    if (error) path = std::filesystem::absolute(name, error).lexically_normal();
    std::string text = path.generic_string();
#ifdef _WIN32
    // Windows' file systems do not tell letter cases apart.
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
#endif
    return text;
}

FileKind kind_of_mode(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::regular;
    if (S_ISDIR(mode)) return FileKind::directory;
    if (S_ISFIFO(mode)) return FileKind::fifo;
    if (S_ISCHR(mode)) return FileKind::characterDevice;
#ifdef S_ISBLK
    if (S_ISBLK(mode)) return FileKind::blockDevice;
#endif
#ifdef S_ISSOCK
    if (S_ISSOCK(mode)) return FileKind::socket;
#endif
    return FileKind::other;
}

}  // namespace

PosixPlatform::PosixPlatform()
    : out(std::make_unique<PosixOutputStream>(STDOUT_FILENO, false)),
      err(std::make_unique<StandardErrorStream>(*out)) {}

// The standard output stream does not own its descriptor and so does not flush itself when
// destroyed; without this call its last buffered text would be lost.
PosixPlatform::~PosixPlatform() { out->flush(); }

std::unique_ptr<InputFile> PosixPlatform::open_input(const std::string& name) {
    int descriptor = ::open(name.c_str(), readFlags);
    if (descriptor < 0) return nullptr;
    struct stat status {};
    // Opening a directory for reading succeeds on POSIX, so it is refused here. Asking the
    // descriptor instead of the name gives the kind of the very file that was opened.
    if (::fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    return std::make_unique<PosixInputFile>(descriptor, kind_of_mode(status.st_mode));
}

// Means "can be opened for reading": a directory or an unreadable file counts as absent. The file
// is really opened and closed again, which matters for a FIFO.
bool PosixPlatform::file_exists(const std::string& name) { return open_input(name) != nullptr; }

std::unique_ptr<OutputStream> PosixPlatform::create_output(const std::string& name, StreamMode mode) {
    // An existing file loses its contents at this point, before any write. The process's umask
    // narrows the 0666 permissions.
    int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | open_mode_flag(mode), 0666);
    if (descriptor < 0) return nullptr;
    return std::make_unique<PosixOutputStream>(descriptor, true);
}

FileKind PosixPlatform::file_kind(const std::string& name) {
    struct stat status {};
    // Looks the name up without opening it, so a FIFO is not disturbed. Any failure of stat(), not
    // just an absent file, gives missing.
    if (::stat(name.c_str(), &status) != 0) return FileKind::missing;
    return kind_of_mode(status.st_mode);
}

void PosixPlatform::remove_file(const std::string& name) { ::unlink(name.c_str()); }

bool PosixPlatform::rename_file(const std::string& from, const std::string& to) {
#ifdef _WIN32
    // rename() of Windows' C runtime fails when the new name exists.
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return ::rename(from.c_str(), to.c_str()) == 0;
#endif
}

FileIdentity PosixPlatform::file_identity(const std::string& name) {
    if (std::optional<FileIdentity> identity = identity_of(name)) return *identity;
    FileIdentity missing;
    missing.path = normalized_path(name);
    return missing;
}

OutputStream& PosixPlatform::standard_output() { return *out; }

OutputStream& PosixPlatform::standard_error() { return *err; }

std::optional<std::string> PosixPlatform::environment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // A variable that is set but empty gives an empty string, not nullopt.
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace tolva
