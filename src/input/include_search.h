#pragma once
// Where `include` looks for a file: the entries of the include path in their
// order (the first one empty: the name as written), then the folder of the
// file that holds the include.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tolva/platform.h"

namespace tolva {

struct IncludeSearch {
    std::unique_ptr<InputFile> file;   // null when no folder held the file
    std::string foundName;             // the name the file was opened under
    std::vector<std::string> folders;  // the folders tried, in order, "." for the current one
};

/// Looks for `name` along `includePath` (entries separated by ";") and last
/// beside `includerName`. A folder already tried is not tried again, and a
/// name that starts with a slash or a backslash is not looked for beside its
/// includer.
IncludeSearch search_include(Platform& platform, std::string_view includePath, std::string_view includerName,
                             std::string_view name);

/// The folder of a file name: what stands before its last "/", "\" or ":"
/// (a ":" stays, as in "c:"; a "/" or "\" alone stays), empty for none.
std::string_view folder_of(std::string_view fileName);

/// What a failed search reports: "x.inc (searched: ., inc, src)".
std::string search_subject(std::string_view name, const std::vector<std::string>& folders);

}  // namespace tolva
