#pragma once
// The language server's conversation: reads requests and notifications from
// the client, answers each request, and publishes diagnostics as buffers change.

#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "lsp/workspace.h"

namespace tolva::lsp {

class Server {
  public:
    Server(std::istream& in, std::ostream& out, Platform& host);

    /// Serves until the client sends `exit` or closes the stream; returns the
    /// exit status: 0 after a `shutdown`, 1 otherwise.
    int run();

  private:
    void handle(const nlohmann::json& message);
    void handle_request(const nlohmann::json& id, const std::string& method, const nlohmann::json& params);
    void handle_notification(const std::string& method, const nlohmann::json& params);
    nlohmann::json answer(const std::string& method, const nlohmann::json& params);
    nlohmann::json initialize(const nlohmann::json& params);
    nlohmann::json rename(const nlohmann::json& params);

    void reply(const nlohmann::json& id, const nlohmann::json& result);
    void reply_error(const nlohmann::json& id, int code, const std::string& message);
    void notify(const std::string& method, const nlohmann::json& params);

    std::istream& in;
    std::ostream& out;
    Workspace workspace;
    bool initialized = false;
    bool shutDown = false;
    bool exited = false;
};

}  // namespace tolva::lsp
