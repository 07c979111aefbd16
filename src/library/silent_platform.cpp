#include "library/silent_platform.h"

namespace tolva {

namespace {

class DiscardingStream final : public OutputStream {
  public:
    void write(std::string_view) override {}
    bool flush() override { return true; }
    bool close() override { return true; }
};

}  // namespace

SilentPlatform::SilentPlatform(Platform& reader)
    : ForwardingPlatform(reader), console(std::make_unique<DiscardingStream>()) {}

SilentPlatform::~SilentPlatform() = default;

std::unique_ptr<OutputStream> SilentPlatform::create_output(const std::string&, StreamMode) {
    return std::make_unique<DiscardingStream>();
}

}  // namespace tolva
