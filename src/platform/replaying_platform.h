#pragma once
// A platform over another one that reads each FIFO only once. Every pass reads
// its source files again, but a FIFO gives its bytes only once: read again, a
// shell's process substitution gives nothing and a named FIFO waits for another
// writer. The bytes of a FIFO's first reading are kept, and every later open of
// its name reads them again. Everything else goes to the host as it is.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/forwarding_platform.h"

namespace tolva {

class ReplayingPlatform final : public ForwardingPlatform {
  public:
    explicit ReplayingPlatform(Platform& host) : ForwardingPlatform(host) {}

    /// A FIFO read to its end before is read from its kept bytes; one read for
    /// the first time keeps what it gives.
    std::unique_ptr<InputFile> open_input(const std::string& name) override;
    /// True for a FIFO without opening it: opening and closing one would lose
    /// its writer's data.
    bool file_exists(const std::string& name) override;

    /// The bytes kept of one FIFO at most: a longer one (no source is that
    /// long) cannot be read again, and its later opens fail.
    static constexpr size_t maxKeptBytes = size_t{64} << 20;

    /// The bytes of one FIFO as far as it has been read.
    struct KeptBytes {
        std::string bytes;
        bool complete = false;  // read to its end
        bool tooLong = false;   // more than maxKeptBytes: none are kept
    };

  private:
    std::map<std::string, std::shared_ptr<KeptBytes>> kept;
};

}  // namespace tolva
