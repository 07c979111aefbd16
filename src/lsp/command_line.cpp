/*
 * Supplies the server's banner and help texts and turns its arguments into one action. The parser
 * prints nothing itself: it returns the action, or no action and an error text for the caller to
 * show.
 */
#include "lsp/command_line.h"

#include "product.h"

namespace tolva::lsp {

std::string server_banner() {
    return std::string(productName) + " Language Server for i8048/49/50" + std::string(bannerVersion) + "  " +
           std::string(copyrightLine) + "\n";
}

std::string server_help() {
    return "Usage: tolva-lsp [--stdio]\n"
           "\n"
           "Speaks the Language Server Protocol on standard input and output: an editor\n"
           "starts it and shows the assembler's diagnostics, definitions, references,\n"
           "hover, outline, completion and rename for .a48 sources.\n"
           "\n"
           "Settings (from the editor): tolva.mainFile, tolva.cpu, tolva.defines,\n"
           "tolva.includePath.\n"
           "\n"
           "Options:\n"
           "\t--stdio            : Talk on standard input and output (the default).\n"
           "\t--help             : Show this help.\n"
           "\t--version          : Show the banner line.\n";
}

std::optional<ServerAction> parse_server_arguments(const std::vector<std::string>& arguments, std::string& error) {
    ServerAction action = ServerAction::serve;
    // The scan goes through all arguments, so an unknown one is refused even after "--help". With
    // no arguments the action is to serve.
    for (const std::string& argument : arguments) {
        if (argument == "--help") {
            action = ServerAction::showHelp;
        } else if (argument == "--version") {
            // Help wins over version in either order: "--version --help" and "--help --version"
            // both show the help.
            if (action != ServerAction::showHelp) action = ServerAction::showVersion;
        } else if (argument != "--stdio") {
            error = "unknown option " + argument;
            return std::nullopt;
        }
    }
    return action;
}

}  // namespace tolva::lsp
