#pragma once
// The dependency file: a make rule that makes the files a run wrote depend on
// the files it read, so that make assembles the program again when one of them
// changes.

#include <string>
#include <string_view>
#include <vector>

namespace tolva {

class MessagePrinter;
class Platform;

struct DependencyRule {
    std::vector<std::string> targets;
    std::vector<std::string> prerequisites;  // the source first, then the files it included
};

/// The name written so that make reads it back as one file name: a space, "#"
/// and ":" take a backslash, "$" is doubled, and so is a backslash that stands
/// before one of the characters that take one; other backslashes stay single.
std::string make_quoted(std::string_view name);

/// The rule, continued over lines where it grows long, then an empty rule for
/// each prerequisite but the source, so that make does not stop when an
/// included file has gone away.
std::string dependency_text(const DependencyRule& rule);

/// Writes the rule to a temporary file beside `name` ("name.tmp") and renames
/// it to `name`, so that the file is never found half-written; a device is
/// written directly. When that fails, prints why on `messages` and returns
/// false; an earlier file of the name is left as it was.
bool write_dependency_file(Platform& platform, MessagePrinter& messages, const std::string& name,
                           const DependencyRule& rule);

}  // namespace tolva
