/*
 * Holds files as strings in a map keyed by name and serves them as streams, with failures planted
 * beforehand. Planting a file failure just records a name; open_input and create_output look the
 * records up when they make a stream, so a record has to be there before the open. File streams
 * refer to the map's strings instead of copying them: written bytes can be read back at once, and
 * an entry must stay in the map while a stream on it is open.
 */
#include "platform/memory_platform.h"

#include <algorithm>
#include <cstring>

namespace tolva {

namespace {

class MemoryInputFile final : public InputFile {
  public:
    MemoryInputFile(const std::string& contents, size_t readableBytes, FileKind kind)
        : contents(contents), readableBytes(readableBytes), fileKind(kind) {}

    // The request is cut first to the bytes left, then to the planted limit. With 10 bytes of
    // contents, a limit of 4 and a request of 8, the count goes from 8 to 4: those 4 bytes are
    // delivered, the failure is set, and the next call gives 0.
    size_t read(uint8_t* buffer, size_t size) override {
        if (hasFailed) return 0;
        // The string can shrink under an open stream, since create_output clears it; the
        // comparison keeps the unsigned subtraction from wrapping.
        size_t available = position < contents.size() ? contents.size() - position : 0;
        size_t count = std::min(size, available);
        if (position + count > readableBytes) {
            count = readableBytes > position ? readableBytes - position : 0;
            hasFailed = true;
        }
        std::memcpy(buffer, contents.data() + position, count);
        position += count;
        return count;
    }

    bool failed() const override { return hasFailed; }
    FileKind kind() const override { return fileKind; }

  private:
    const std::string& contents;  // the platform outlives the files it opens
    // SIZE_MAX stands for no limit. A limit equal to the length of the contents does not fail
    // either, as no read gets past it.
    size_t readableBytes;
    FileKind fileKind;
    size_t position = 0;
    bool hasFailed = false;
};

/// Writes straight into the platform's copy of the file.
class MemoryOutputFile final : public OutputStream {
  public:
    MemoryOutputFile(std::string& contents, bool failing) : contents(contents), failing(failing) {}
    void write(std::string_view bytes) override {
        if (failing) {
            // The failure shows only once something is written: a failing output that gets no
            // write still flushes and closes with success.
            hasFailed = true;
            return;
        }
        contents.append(bytes);
    }
    bool flush() override { return !hasFailed; }
    bool close() override { return !hasFailed; }

  private:
    std::string& contents;
    bool failing;
    bool hasFailed = false;
};

}  // namespace

// Unlike a failing file, a failing console reports it from flush and close even when nothing was
// written. Text taken before the failure was set is kept.
class MemoryPlatform::ConsoleStream final : public OutputStream {
  public:
    void write(std::string_view bytes) override {
        if (failing) return;
        text.append(bytes);
    }
    bool flush() override { return !failing; }
    bool close() override { return !failing; }
    std::string text;
    bool failing = false;
};

MemoryPlatform::MemoryPlatform()
    : out(std::make_unique<ConsoleStream>()), err(std::make_unique<ConsoleStream>()) {}

// Defined here because the header only declares ConsoleStream, and deleting the two streams needs
// the complete type.
MemoryPlatform::~MemoryPlatform() = default;

void MemoryPlatform::add_file(const std::string& name, std::string contents) {
    files[name] = std::move(contents);
}

void MemoryPlatform::add_directory(const std::string& name) { directories.insert(name); }

void MemoryPlatform::fail_writes_to(const std::string& name) { failingOutputs.insert(name); }

void MemoryPlatform::add_full_device(const std::string& name) {
    add_special_file(name, FileKind::characterDevice, "");
    failingOutputs.insert(name);
}

void MemoryPlatform::add_special_file(const std::string& name, FileKind kind, std::string contents) {
    files[name] = std::move(contents);
    specialKinds[name] = kind;
}

void MemoryPlatform::fail_reads_of(const std::string& name, size_t bytes) {
    failingReads[name] = bytes;
}

void MemoryPlatform::set_environment(const std::string& name, const std::string& value) {
    variables[name] = value;
}

void MemoryPlatform::add_link(const std::string& link, const std::string& target) { links[link] = target; }

void MemoryPlatform::fail_standard_output() { out->failing = true; }

// Follows links until a name has none. The result refers to the argument or to a string in the
// link map, so it lives no longer than they do. With a linked to b and b to a, the walk from a
// takes three steps and ends at b.
const std::string& MemoryPlatform::resolved(const std::string& name) const {
    const std::string* current = &name;
    // A chain longer than the number of links has a loop.
    for (size_t step = 0; step <= links.size(); ++step) {
        auto found = links.find(*current);
        if (found == links.end()) break;
        current = &found->second;
    }
    return *current;
}

const std::string* MemoryPlatform::file(const std::string& name) const {
    auto found = files.find(name);
    return found == files.end() ? nullptr : &found->second;
}

std::vector<std::string> MemoryPlatform::file_names() const {
    std::vector<std::string> names;
    for (const auto& entry : files) names.push_back(entry.first);
    return names;
}

const std::string& MemoryPlatform::standard_output_text() const { return out->text; }

const std::string& MemoryPlatform::standard_error_text() const { return err->text; }

std::unique_ptr<InputFile> MemoryPlatform::open_input(const std::string& name) {
    auto found = files.find(name);
    if (found == files.end()) return nullptr;
    // Recorded before the count below, so a FIFO's first open counts as 1 and the second is the
    // first to find it drained. An open that finds no file is not recorded.
    openedNames.push_back(name);
    const FileKind kind = file_kind(name);
    if (kind == FileKind::fifo && std::count(openedNames.begin(), openedNames.end(), name) > 1) {
        // Static because the stream keeps a reference to its contents and outlives this call.
        static const std::string drained;
        return std::make_unique<MemoryInputFile>(drained, SIZE_MAX, kind);
    }
    auto failing = failingReads.find(name);
    size_t readable = failing == failingReads.end() ? SIZE_MAX : failing->second;
    return std::make_unique<MemoryInputFile>(found->second, readable, kind);
}

bool MemoryPlatform::file_exists(const std::string& name) { return files.count(name) != 0; }

std::unique_ptr<OutputStream> MemoryPlatform::create_output(const std::string& name, StreamMode) {
    if (directories.count(name) != 0) return nullptr;
    // Creates the entry or empties the old one even when the writes are going to fail, so a failed
    // output leaves an empty file behind.
    std::string& contents = files[name];
    contents.clear();
    return std::make_unique<MemoryOutputFile>(contents, failingOutputs.count(name) != 0);
}


FileKind MemoryPlatform::file_kind(const std::string& name) {
    // The files map is asked before the special kinds, because a kind stays recorded after its
    // file is removed.
    if (directories.count(name) != 0) return FileKind::directory;
    if (files.count(name) == 0) return FileKind::missing;
    const auto special = specialKinds.find(name);
    return special == specialKinds.end() ? FileKind::regular : special->second;
}


void MemoryPlatform::remove_file(const std::string& name) { files.erase(name); }

bool MemoryPlatform::rename_file(const std::string& from, const std::string& to) {
    auto found = files.find(from);
    if (found == files.end() || directories.count(to) != 0) return false;
    // The contents are taken out and the old entry erased before the new one is set, so renaming a
    // file to its own name keeps it. Kinds and planted failures stay with the names and do not
    // move along.
    std::string contents = std::move(found->second);
    files.erase(found);
    files[to] = std::move(contents);
    return true;
}

FileIdentity MemoryPlatform::file_identity(const std::string& name) {
    // Files are told apart by their names, after the links.
    FileIdentity identity;
    // Links count only here; opening a link's name looks for a file of exactly that name.
    identity.path = resolved(name);
    identity.exists = files.count(identity.path) != 0;
    return identity;
}

OutputStream& MemoryPlatform::standard_output() { return *out; }

OutputStream& MemoryPlatform::standard_error() { return *err; }

std::optional<std::string> MemoryPlatform::environment(const std::string& name) {
    auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
}

}  // namespace tolva
