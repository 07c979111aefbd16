#pragma once
// Which kinds of file a source or an include may be. Devices and sockets are
// refused: reading one may block or never end (/dev/zero, a terminal). A FIFO
// is read, as a shell's process substitution ends; the line limit bounds one
// that does not.

#include <string_view>

#include "tolva/platform.h"

namespace tolva {

/// The kind in words for the message that refuses it ("a character device"),
/// or empty for a kind that is read.
constexpr std::string_view refused_file_kind(FileKind kind) {
    switch (kind) {
        case FileKind::characterDevice: return "a character device";
        case FileKind::blockDevice: return "a block device";
        case FileKind::socket: return "a socket";
        case FileKind::other: return "a special file";
        default: return {};
    }
}

}  // namespace tolva
