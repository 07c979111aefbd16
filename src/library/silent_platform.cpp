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

SilentPlatform::SilentPlatform(Platform& reader) : reader(reader), console(std::make_unique<DiscardingStream>()) {}

SilentPlatform::~SilentPlatform() = default;

std::unique_ptr<InputFile> SilentPlatform::open_input(const std::string& name) { return reader.open_input(name); }

bool SilentPlatform::file_exists(const std::string& name) { return reader.file_exists(name); }

std::unique_ptr<OutputStream> SilentPlatform::create_output(const std::string&, StreamMode) {
    return std::make_unique<DiscardingStream>();
}

bool SilentPlatform::is_regular_file(const std::string& name) { return reader.is_regular_file(name); }

FileKind SilentPlatform::file_kind(const std::string& name) { return reader.file_kind(name); }

void SilentPlatform::remove_file(const std::string&) {}

bool SilentPlatform::rename_file(const std::string&, const std::string&) { return true; }

FileIdentity SilentPlatform::file_identity(const std::string& name) { return reader.file_identity(name); }

OutputStream& SilentPlatform::standard_output() { return *console; }

OutputStream& SilentPlatform::standard_error() { return *console; }

std::optional<std::string> SilentPlatform::environment(const std::string& name) { return reader.environment(name); }

}  // namespace tolva
