/*
 * Builds one candidate name per folder and asks the platform to open it until one succeeds.
 * search_include walks the path entries and then the includer's folder through try_folder, which
 * records the outcome in the shared IncludeSearch; search_subject can turn the recorded folders
 * into the text of a failure.
 */
#include "input/include_search.h"

#include <algorithm>

namespace tolva {

namespace {

constexpr std::string_view currentFolder = ".";

bool is_separator(char c) { return c == '\\' || c == '/' || c == ':'; }

/// The candidate of one folder: the folder, a "/" unless the folder is empty
/// or already ends in a backslash, a slash or a colon, and the name.
void join_candidate(std::string& candidate, std::string_view folder, std::string_view name) {
    candidate.assign(folder);
    // Folder "inc" and name "a.inc" give "inc/a.inc", while "c:" gives "c:a.inc".
    if (!folder.empty() && !is_separator(folder.back())) candidate += '/';
    candidate.append(name);
}

/// Tries one folder unless it was tried before; true once the file is open.
bool try_folder(Platform& platform, std::string_view folder, std::string_view name, IncludeSearch& search) {
    const std::string shown(folder.empty() ? currentFolder : folder);
    if (std::find(search.folders.begin(), search.folders.end(), shown) != search.folders.end()) return false;
    search.folders.push_back(shown);
    // Overwritten at each try, so the name is meaningful only when file is set.
    join_candidate(search.foundName, folder, name);
    search.file = platform.open_input(search.foundName);
    return search.file != nullptr;
}

}  // namespace

std::string_view folder_of(std::string_view fileName) {
    size_t separator = fileName.find_last_of("\\/:");
    if (separator == std::string_view::npos) return {};
    // "src/a.asm" gives "src", but "c:a.asm" gives "c:" and "/a.asm" gives "/", since dropping the
    // separator there would name a different folder.
    const bool keepsSeparator = fileName[separator] == ':' || separator == 0;
    return fileName.substr(0, keepsSeparator ? separator + 1 : separator);
}

IncludeSearch search_include(Platform& platform, std::string_view includePath, std::string_view includerName,
                             std::string_view name) {
    IncludeSearch search;
    size_t start = 0;
    for (;;) {
        size_t end = includePath.find(';', start);
        // An empty path still yields one empty entry, so the name as written is tried; ";inc"
        // yields "" and then "inc".
        std::string_view entry = includePath.substr(start, end == std::string_view::npos ? end : end - start);
        if (try_folder(platform, entry, name, search)) return search;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    const bool fromRoot = !name.empty() && (name.front() == '/' || name.front() == '\\');
    // The result can be ignored because search.file tells the caller whether it opened.
    if (!fromRoot) try_folder(platform, folder_of(includerName), name, search);
    return search;
}

std::string search_subject(std::string_view name, const std::vector<std::string>& folders) {
    std::string subject(name);
    subject += " (searched: ";
    for (size_t i = 0; i < folders.size(); ++i) {
        if (i > 0) subject += ", ";
        subject += folders[i];
    }
    subject += ')';
    return subject;
}

}  // namespace tolva
