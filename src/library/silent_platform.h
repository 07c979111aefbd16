#pragma once
// A platform that reads through another one and writes nothing: the files it
// creates and the console streams discard their bytes, and removing or
// renaming a file leaves the other platform's files as they are.

#include <memory>
#include <string>

#include "platform/platform.h"

namespace tolva {

class SilentPlatform final : public Platform {
  public:
    explicit SilentPlatform(Platform& reader);
    ~SilentPlatform() override;

    std::unique_ptr<InputFile> open_input(const std::string& name) override;
    bool file_exists(const std::string& name) override;
    std::unique_ptr<OutputStream> create_output(const std::string& name, StreamMode mode) override;
    bool is_regular_file(const std::string& name) override;
    FileKind file_kind(const std::string& name) override;
    void remove_file(const std::string& name) override;
    bool rename_file(const std::string& from, const std::string& to) override;
    FileIdentity file_identity(const std::string& name) override;
    OutputStream& standard_output() override;
    OutputStream& standard_error() override;
    std::optional<std::string> environment(const std::string& name) override;

  private:
    Platform& reader;
    std::unique_ptr<OutputStream> console;
};

}  // namespace tolva
