// The tolva-lsp command: one server on the real standard input and output.

#include <iostream>
#include <string>
#include <vector>

#include "lsp/command_line.h"
#include "lsp/server.h"
#include "platform/posix_platform.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const auto action = tolva::lsp::parse_server_arguments(arguments, error);
    if (!action) {
        std::cerr << "tolva-lsp: " << error << "\n" << tolva::lsp::server_help();
        return 1;
    }
    // Help and the banner go to standard output and end here, before the protocol takes over that
    // stream.
    if (*action != tolva::lsp::ServerAction::serve) {
        std::cout << tolva::lsp::server_banner();
        if (*action == tolva::lsp::ServerAction::showHelp) std::cout << "\n" << tolva::lsp::server_help();
        return 0;
    }
    // Must come before the first input or output on the standard streams; the branches above that
    // write have already returned.
    std::ios::sync_with_stdio(false);
    // Declared before the server, which is given a reference to it, so it is destroyed after it.
    tolva::PosixPlatform host;
    tolva::lsp::Server server(std::cin, std::cout, host);
    return server.run();
}
