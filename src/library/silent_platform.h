#pragma once
// A platform that reads through another one and writes nothing: the files it
// creates and the console streams discard their bytes, and removing or
// renaming a file leaves the other platform's files as they are.

#include <memory>
#include <string>

#include "platform/forwarding_platform.h"

namespace tolva {

class SilentPlatform final : public ForwardingPlatform {
  public:
    explicit SilentPlatform(Platform& reader);
    ~SilentPlatform() override;

    std::unique_ptr<OutputStream> create_output(const std::string& name, StreamMode mode) override;
    void remove_file(const std::string&) override {}
    bool rename_file(const std::string&, const std::string&) override { return true; }
    OutputStream& standard_output() override { return *console; }
    OutputStream& standard_error() override { return *console; }

  private:
    std::unique_ptr<OutputStream> console;
};

}  // namespace tolva
