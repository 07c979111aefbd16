#pragma once
// tolva-lsp's own arguments: none but --help and --version, and "--stdio",
// which editors pass and which is the only way it talks anyway.

#include <optional>
#include <string>
#include <vector>

namespace tolva::lsp {

/// The banner line, as tolva-dis prints its own.
std::string server_banner();
std::string server_help();

enum class ServerAction { serve, showHelp, showVersion };

/// The action the arguments ask for; none, with `error` set, for an argument it does not take.
std::optional<ServerAction> parse_server_arguments(const std::vector<std::string>& arguments, std::string& error);

}  // namespace tolva::lsp
