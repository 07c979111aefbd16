#pragma once
// The file URIs of the protocol and the absolute paths the assembler opens.

#include <string>

namespace tolva::lsp {

/// "file:///a/b%20c.a48" gives "/a/b c.a48"; a URI of another scheme gives "".
std::string path_of_uri(const std::string& uri);

/// The file URI of an absolute path, with the characters that URIs reserve escaped.
std::string uri_of_path(const std::string& path);

/// The absolute, normalised form of a file name as the assembler opened it
/// (relative names are taken from the current folder).
std::string absolute_path(const std::string& name);

}  // namespace tolva::lsp
