#pragma once
// JSON-RPC framing over a byte stream: each message is a header block
// ("Content-Length: N", a blank line) followed by N bytes of JSON.

#include <iosfwd>
#include <optional>

#include <nlohmann/json.hpp>

namespace tolva::lsp {

/// What reading the next message gave.
enum class ReadOutcome { message, malformed, closed };

struct IncomingMessage {
    ReadOutcome outcome = ReadOutcome::closed;
    nlohmann::json body;
};

/// Reads one framed message. A frame whose body is not JSON is `malformed`
/// (the stream stays usable); the end of the stream or a broken header is `closed`.
IncomingMessage read_message(std::istream& in);

/// Writes one framed message and flushes it.
void write_message(std::ostream& out, const nlohmann::json& message);

}  // namespace tolva::lsp
