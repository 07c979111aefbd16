#pragma once
// A platform that hands every call to another one: the base of the platforms
// that change a few of its services and leave the rest to the host.

#include <memory>
#include <optional>
#include <string>

#include "tolva/platform.h"

namespace tolva {

class ForwardingPlatform : public Platform {
  public:
    explicit ForwardingPlatform(Platform& host) : host(host) {}

    std::unique_ptr<InputFile> open_input(const std::string& name) override { return host.open_input(name); }
    bool file_exists(const std::string& name) override { return host.file_exists(name); }
    std::unique_ptr<OutputStream> create_output(const std::string& name, StreamMode mode) override {
        return host.create_output(name, mode);
    }
    FileKind file_kind(const std::string& name) override { return host.file_kind(name); }
    void remove_file(const std::string& name) override { host.remove_file(name); }
    bool rename_file(const std::string& from, const std::string& to) override { return host.rename_file(from, to); }
    FileIdentity file_identity(const std::string& name) override { return host.file_identity(name); }
    OutputStream& standard_output() override { return host.standard_output(); }
    OutputStream& standard_error() override { return host.standard_error(); }
    std::optional<std::string> environment(const std::string& name) override { return host.environment(name); }

  protected:
    Platform& host;
};

}  // namespace tolva
