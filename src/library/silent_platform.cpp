/*
 * Hands out a discarding stream whatever name and mode are asked for.
 */
#include "library/silent_platform.h"

namespace tolva {

std::unique_ptr<OutputStream> SilentPlatform::create_output(const std::string&, StreamMode) {
    return std::make_unique<DiscardingStream>();
}

}  // namespace tolva
