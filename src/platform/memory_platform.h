#pragma once
// A platform whose files live in memory: tests and the fuzzer run whole
// assemblies through it without touching the disk.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tolva/platform.h"

namespace tolva {

class MemoryPlatform final : public Platform {
  public:
    MemoryPlatform();
    ~MemoryPlatform() override;

    /// Adds (or replaces) a readable file.
    void add_file(const std::string& name, std::string contents);
    /// Adds a name that exists but cannot be opened as a file.
    void add_directory(const std::string& name);
    /// Makes every write to the named output fail, like a full disk.
    void fail_writes_to(const std::string& name);
    /// Adds a device whose writes fail, like /dev/full: it exists and reads as
    /// empty, but it is not a regular file.
    void add_full_device(const std::string& name);
    /// Adds a readable file of another kind than a regular one: a FIFO, a device, a socket.
    /// A FIFO gives its contents once, like a pipe: opened again it reads as empty.
    void add_special_file(const std::string& name, FileKind kind, std::string contents);
    /// Makes reading the named file fail after `bytes` bytes.
    void fail_reads_of(const std::string& name, size_t bytes);
    void set_environment(const std::string& name, const std::string& value);
    /// Makes `link` another name of `target`, as a symbolic link would, for
    /// `same_file`; the files themselves stay apart.
    void add_link(const std::string& link, const std::string& target);
    /// Makes every write to standard output fail, like a full disk behind it.
    void fail_standard_output();

    /// The contents of a file (an added one or one the run wrote), or null.
    const std::string* file(const std::string& name) const;
    bool has_file(const std::string& name) const { return file(name) != nullptr; }
    /// The names of every file it holds, added or written, in name order.
    std::vector<std::string> file_names() const;
    const std::string& standard_output_text() const;
    const std::string& standard_error_text() const;
    /// Names in the order the run opened them for reading.
    const std::vector<std::string>& opened_for_reading() const { return openedNames; }

    std::unique_ptr<InputFile> open_input(const std::string& name) override;
    bool file_exists(const std::string& name) override;
    std::unique_ptr<OutputStream> create_output(const std::string& name, StreamMode mode) override;
    FileKind file_kind(const std::string& name) override;
    void remove_file(const std::string& name) override;
    bool rename_file(const std::string& from, const std::string& to) override;
    FileIdentity file_identity(const std::string& name) override;
    OutputStream& standard_output() override;
    OutputStream& standard_error() override;
    std::optional<std::string> environment(const std::string& name) override;

  private:
    class ConsoleStream;
    /// The name a chain of links ends at.
    const std::string& resolved(const std::string& name) const;
    std::map<std::string, std::string> files;
    std::set<std::string> directories;
    std::set<std::string> failingOutputs;
    std::map<std::string, FileKind> specialKinds;  // the files that are not regular ones
    std::map<std::string, size_t> failingReads;
    std::map<std::string, std::string> variables;
    std::map<std::string, std::string> links;
    std::vector<std::string> openedNames;
    std::unique_ptr<ConsoleStream> out;
    std::unique_ptr<ConsoleStream> err;
};

}  // namespace tolva
