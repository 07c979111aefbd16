/*
 * Runs the conversation with the client on one thread of control: run reads a message, handle
 * sorts it into request or notification, and the matching handler works on the workspace. Requests
 * go through answer, which returns a result or throws, and handle_request turns either into a
 * reply. Notifications change buffers or settings and get no reply. Diagnostics travel the other
 * way, from the workspace through the callback given in the constructor. Three flags hold the
 * state: initialized opens the server for work, shutDown decides the exit status and exited ends
 * the loop.
 */
#include "lsp/server.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "lsp/completion_feature.h"
#include "lsp/hover_feature.h"
#include "lsp/json_rpc.h"
#include "lsp/navigation_feature.h"
#include "lsp/outline_feature.h"
#include "lsp/protocol_values.h"
#include "lsp/uri.h"
#include "product.h"

namespace tolva::lsp {

namespace {

using nlohmann::json;

/// The JSON-RPC and protocol error codes.
namespace error_code {
constexpr int parseError = -32700;
constexpr int invalidRequest = -32600;
constexpr int methodNotFound = -32601;
constexpr int invalidParams = -32602;
constexpr int internalError = -32603;
constexpr int serverNotInitialized = -32002;
constexpr int requestFailed = -32803;
}  // namespace error_code

/// A request that cannot be answered with a result.
struct RequestError {
    // Sent as the code of the error reply. The type does not derive from std::exception, so it
    // needs a catch clause of its own.
    int code;
    std::string message;
};

/// The protocol's text document sync kind for incremental changes.
constexpr int incrementalSync = 2;

// An empty path stands for a URI that path_of_uri could not turn into a file path. Missing fields
// throw the JSON library's error instead.
std::string document_path(const json& params) {
    const std::string path = path_of_uri(params.at("textDocument").at("uri").get<std::string>());
    if (path.empty()) throw RequestError{error_code::invalidParams, "only file URIs are served"};
    return path;
}

TextChange change_from(const json& change) {
    TextChange parsed;
    parsed.text = change.at("text").get<std::string>();
    const auto range = change.find("range");
    // A change without a range carries the full text, which is what wholeText says by default.
    if (range != change.end() && range->is_object()) {
        parsed.wholeText = false;
        parsed.start = position_from(range->at("start"));
        parsed.end = position_from(range->at("end"));
    }
    return parsed;
}

// Takes what stands between the brackets of the banner: "Name [1.2]" gives "1.2". Without both
// brackets the whole banner is the version.
std::string version_text() {
    std::string version(bannerVersion);
    const size_t open = version.find('[');
    const size_t close = version.find(']');
    return open != std::string::npos && close != std::string::npos ? version.substr(open + 1, close - open - 1)
                                                                   : version;
}

}  // namespace

// The callback keeps this, so the object must stay where it was built for as long as its workspace
// is used. The stream references are declared before workspace and are therefore bound before it
// is constructed.
Server::Server(std::istream& in, std::ostream& out, Platform& host)
    : in(in), out(out), workspace(host, [this](const std::string& path, const json& diagnostics) {
          notify("textDocument/publishDiagnostics", {{"uri", uri_of_path(path)}, {"diagnostics", diagnostics}});
      }) {}

int Server::run() {
    while (!exited) {
        const IncomingMessage message = read_message(in);
        if (message.outcome == ReadOutcome::closed) break;
        if (message.outcome == ReadOutcome::malformed) {
            // The id cannot be known, so it is null. The body was read to its full length, so the
            // stream stands at the next message and the loop can go on.
            reply_error(nullptr, error_code::parseError, "the message is not JSON");
            continue;
        }
        handle(message.body);
    }
    // The status depends on shutdown alone: a client that sends exit or closes the stream without
    // it gets 1.
    return shutDown ? 0 : 1;
}

void Server::handle(const json& message) {
    if (!message.is_object() || !message.contains("method") || !message["method"].is_string()) {
        // An object with an id but no method is a response and must not be answered. Anything else
        // that is malformed, such as an array, gets an error with its id or null.
        if (message.is_object() && message.contains("id") && !message.contains("method")) return;  // a reply to us
        reply_error(message.is_object() && message.contains("id") ? message["id"] : json(nullptr),
                    error_code::invalidRequest, "not a request or a notification");
        return;
    }
    const std::string method = message["method"].get<std::string>();
    // Absent params become an empty object, so handlers can look up fields without testing for
    // this case.
    const json params = message.value("params", json::object());
    // The id alone tells the two apart: with one the client expects a reply, without one it must
    // not get any.
    if (message.contains("id")) {
        handle_request(message["id"], method, params);
    } else {
        handle_notification(method, params);
    }
}

void Server::handle_request(const json& id, const std::string& method, const json& params) {
    if (!initialized && method != "initialize") {
        reply_error(id, error_code::serverNotInitialized, "initialize comes first");
        return;
    }
    try {
        // The answer is complete before anything is written, so a handler that throws leads to an
        // error reply and not to half a result. The JSON library's exception derives from
        // std::exception, so its clause has to come before the general one.
        reply(id, answer(method, params));
    } catch (const RequestError& error) {
        reply_error(id, error.code, error.message);
    } catch (const json::exception& error) {
        reply_error(id, error_code::invalidParams, error.what());
    } catch (const std::exception& error) {
        reply_error(id, error_code::internalError, error.what());
    }
}

json Server::answer(const std::string& method, const json& params) {
    if (method == "initialize") return initialize(params);
    if (method == "shutdown") {
        // Only records the request; the loop goes on until exit arrives or the stream closes.
        shutDown = true;
        return nullptr;
    }
    if (method == "textDocument/definition") {
        const std::string path = document_path(params);
        return definition_at(workspace.analysis_for(path), path, position_from(params.at("position")));
    }
    if (method == "textDocument/references") {
        const std::string path = document_path(params);
        // Without a context or the field in it, the definition is included.
        const bool withDefinition = params.value("context", json::object()).value("includeDeclaration", true);
        return references_at(workspace.analysis_for(path), path, position_from(params.at("position")), withDefinition);
    }
    if (method == "textDocument/hover") {
        const std::string path = document_path(params);
        return hover_at(workspace.analysis_for(path), path, position_from(params.at("position")));
    }
    if (method == "textDocument/documentSymbol") {
        const std::string path = document_path(params);
        return document_symbols(workspace.analysis_for(path), path);
    }
    if (method == "textDocument/completion") {
        const std::string path = document_path(params);
        const std::string* text = workspace.documents().text_of(path);
        const Analysis& analysis = workspace.analysis_for(path);
        // An open buffer's text is preferred over the analysis's; the latter serves a file the
        // client has not opened.
        return completion_at(analysis, text != nullptr ? std::string_view(*text) : analysis.text_of(path),
                             position_from(params.at("position")));
    }
    if (method == "textDocument/rename") return rename(params);
    // Reached by every method not matched above; handle_request turns it into an error reply.
    throw RequestError{error_code::methodNotFound, "no such method: " + method};
}

json Server::initialize(const json& params) {
    initialized = true;
    // A missing rootUri and an explicit null are treated alike: the root is left as it is.
    const json rootUri = params.value("rootUri", json(nullptr));
    if (rootUri.is_string()) workspace.set_root(path_of_uri(rootUri.get<std::string>()));
    const json options = params.value("initializationOptions", json(nullptr));
    if (options.is_object()) workspace.configure(options);
    json capabilities = {
        {"textDocumentSync", {{"openClose", true}, {"change", incrementalSync}}},
        {"definitionProvider", true},
        {"referencesProvider", true},
        {"hoverProvider", true},
        {"documentSymbolProvider", true},
        {"completionProvider", {{"resolveProvider", false}}},
        {"renameProvider", true},
    };
    // Characters are counted in bytes: exact under UTF-8, and the same as UTF-16's count in ASCII sources.
    const json encodings = params.value("capabilities", json::object()).value("general", json::object())
                               .value("positionEncodings", json::array());
    // The encoding is named only if the client offered it. Otherwise the reply leaves it out, and
    // the protocol's default, UTF-16, applies.
    if (std::find(encodings.begin(), encodings.end(), "utf-8") != encodings.end()) {
        capabilities["positionEncoding"] = "utf-8";
    }
    return {{"capabilities", capabilities}, {"serverInfo", {{"name", "tolva-lsp"}, {"version", version_text()}}}};
}

json Server::rename(const json& params) {
    const std::string path = document_path(params);
    std::string refusal;
    json edit = rename_at(workspace.analysis_for(path), path, position_from(params.at("position")),
                          params.at("newName").get<std::string>(), refusal);
    // A refusal separates a rejected new name, which the user should be told about, from a null
    // edit, which means there is nothing to rename at that place.
    if (!refusal.empty()) throw RequestError{error_code::requestFailed, refusal};
    return edit;
}

void Server::handle_notification(const std::string& method, const json& params) {
    // Tested before the initialized check, so that exit ends the server even if initialize never
    // came.
    if (method == "exit") {
        exited = true;
        return;
    }
    // Other notifications before initialize are dropped silently, since a notification cannot be
    // answered with an error.
    if (!initialized) return;
    try {
        if (method == "textDocument/didOpen") {
            const json& document = params.at("textDocument");
            workspace.open(document_path(params), document.at("text").get<std::string>());
        } else if (method == "textDocument/didChange") {
            // The whole list is parsed before the workspace is touched, so one malformed change
            // throws while the buffer is still as it was and none of the list is applied.
            std::vector<TextChange> changes;
            for (const json& change : params.at("contentChanges")) changes.push_back(change_from(change));
            workspace.change(document_path(params), changes);
        } else if (method == "textDocument/didClose") {
            workspace.close(document_path(params));
        } else if (method == "workspace/didChangeConfiguration") {
            workspace.configure(params.value("settings", json::object()));
        }
    } catch (const RequestError&) {
        // A notification has no answer: one the server cannot use is dropped.
    } catch (const std::exception&) {
    }
}

// The id goes back exactly as received, number or string, since the client matches replies by it.
void Server::reply(const json& id, const json& result) {
    write_message(out, {{"jsonrpc", "2.0"}, {"id", id}, {"result", result}});
}

void Server::reply_error(const json& id, int code, const std::string& message) {
    write_message(out, {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

// Carries no id, which tells the client not to reply.
void Server::notify(const std::string& method, const json& params) {
    write_message(out, {{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
}

}  // namespace tolva::lsp
