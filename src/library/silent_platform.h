#pragma once
// A platform that reads through another one and writes nothing: the files it
// creates discard their bytes, and removing or renaming a file leaves the
// other platform's files as they are. A run on it gets a console of
// discarding streams too.

#include <memory>
#include <string>

#include "platform/forwarding_platform.h"

namespace tolva {

class SilentPlatform final : public ForwardingPlatform {
  public:
    explicit SilentPlatform(Platform& reader) : ForwardingPlatform(reader) {}

    std::unique_ptr<OutputStream> create_output(const std::string& name, StreamMode mode) override;
    void remove_file(const std::string&) override {}
    bool rename_file(const std::string&, const std::string&) override { return true; }
};

/// A stream that drops whatever is written to it.
class DiscardingStream final : public OutputStream {
  public:
    void write(std::string_view) override {}
    bool flush() override { return true; }
    bool close() override { return true; }
};

}  // namespace tolva
