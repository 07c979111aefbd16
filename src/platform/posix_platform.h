#pragma once
// The platform of the real program: POSIX files, the process's standard
// streams and its environment. It also serves the Windows program, through
// the POSIX calls of MinGW-w64's C runtime.

#include "tolva/platform.h"

namespace tolva {

class PosixPlatform final : public Platform {
  public:
    PosixPlatform();
    ~PosixPlatform() override;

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
    std::unique_ptr<OutputStream> out;
    std::unique_ptr<OutputStream> err;
};

}  // namespace tolva
