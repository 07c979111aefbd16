#include "lsp/json_rpc.h"

#include <cctype>
#include <exception>
#include <istream>
#include <ostream>
#include <string>

namespace tolva::lsp {

namespace {

/// The largest body accepted: far above any real request, small enough that
/// a corrupt header cannot make the server allocate without bound.
constexpr size_t largestBody = 256u * 1024u * 1024u;

std::optional<size_t> content_length(const std::string& line) {
    static const std::string key = "content-length:";
    if (line.size() < key.size()) return std::nullopt;
    for (size_t i = 0; i < key.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != key[i]) return std::nullopt;
    }
    try {
        const unsigned long long length = std::stoull(line.substr(key.size()));
        if (length > largestBody) return std::nullopt;
        return static_cast<size_t>(length);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

IncomingMessage read_message(std::istream& in) {
    std::optional<size_t> length;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) break;
        if (const auto found = content_length(line)) length = found;
    }
    if (!in || !length) return {};
    std::string body(*length, '\0');
    in.read(body.data(), static_cast<std::streamsize>(body.size()));
    if (static_cast<size_t>(in.gcount()) != body.size()) return {};
    nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_discarded()) return {ReadOutcome::malformed, nullptr};
    return {ReadOutcome::message, std::move(parsed)};
}

void write_message(std::ostream& out, const nlohmann::json& message) {
    // Invalid UTF-8 in a buffer's text is replaced, never a reason to stop.
    const std::string body = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    out << "Content-Length: " << body.size() << "\r\n\r\n" << body;
    out.flush();
}

}  // namespace tolva::lsp
