#pragma once
// The host's files with tolva-sim's own console streams, so that what the
// assembler prints (its usage text, its messages) goes where tolva-sim's
// output goes, in order.

#include <ostream>
#include <string_view>

#include "platform/forwarding_platform.h"

namespace tolva {

/// A platform output stream on top of a C++ stream.
class StreamOutput final : public OutputStream {
  public:
    explicit StreamOutput(std::ostream& stream) : stream(stream) {}
    void write(std::string_view bytes) override { stream << bytes; }
    bool flush() override { return static_cast<bool>(stream.flush()); }
    bool close() override { return flush(); }

  private:
    std::ostream& stream;
};

class StreamPlatform final : public ForwardingPlatform {
  public:
    StreamPlatform(Platform& host, std::ostream& standardOutput, std::ostream& standardError)
        : ForwardingPlatform(host), output(standardOutput), error(standardError) {}

    OutputStream& standard_output() override { return output; }
    OutputStream& standard_error() override { return error; }

  private:
    StreamOutput output;
    StreamOutput error;
};

}  // namespace tolva
